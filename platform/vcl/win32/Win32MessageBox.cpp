/*
 * Shows a modal message box as a dialog that starts empty, and returns the id of the button that
 * closed it. ShowWin32MessageBox fills a BoxState on its stack and hands it to the dialog, whose
 * WM_INITDIALOG makes Build create the controls and Lay measure and place them. The text sits in a
 * read-only edit control, so that part of it can be selected. The same state is reachable through
 * `current`, which the copy hook and the cancel handling read, so it must be set before the dialog
 * starts and put back after it ends.
 */
#include "Win32MessageBox.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "Win32Internal.h"
#include "vcl/DialogHost.h"
#include "vcl/TextWrap.h"

namespace vcl {
namespace {

constexpr int kTextId = 0xFFFF;  // as MessageBoxW numbers its text

// The layout at 96 pixels per inch.
constexpr int kMargin = 12, kGap = 8, kIconSize = 32, kButtonWidth = 75, kButtonHeight = 23;
// Text wraps at about this width, or wider for a word that needs it.
constexpr int kComfortableWidth = 600;
// What a title bar needs beside its caption: icon, close button, margins.
constexpr int kTitleBarRoom = 120;
// What the box needs beside its text, so that it stays on the screen.
constexpr int kBoxRoom = 120;

// The id serves as the button's control id and as the box's answer, so a new id must also be let
// through in BoxProc's WM_COMMAND.
struct BoxButton {
  int id;
  const wchar_t* caption;
};
constexpr BoxButton kOk[] = {{IDOK, L"OK"}};
constexpr BoxButton kYesNo[] = {{IDYES, L"&Yes"}, {IDNO, L"&No"}};

struct BoxState {
  std::wstring text, caption;
  int flags = 0;
  HWND owner = nullptr;
  HWND edit = nullptr;
  HFONT font = nullptr;
  bool ownsFont = false;
};

BoxState* current = nullptr;  // the box shown (one at a time: it is modal)

// An icon flag does not disturb the test: MB_YESNO with MB_ICONSTOP is 0x14, and 0x14 & 4 is 4.
// MB_OK is 0, which no mask can find, so OK is what remains when this is false.
bool IsQuestion(int flags) { return (flags & MB_YESNO) == MB_YESNO; }

std::vector<BoxButton> ButtonsOf(int flags) {
  if (IsQuestion(flags)) return {std::begin(kYesNo), std::end(kYesNo)};
  return {std::begin(kOk), std::end(kOk)};
}

// Measures in whatever font is selected into `dc`; the length is passed because a view need not
// end in a NUL.
int TextWidth(HDC dc, std::wstring_view text) {
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
  return size.cx;
}

// The width a title bar needs for the caption, in the desktop's caption font.
int CaptionNeed(HDC dc, const std::wstring& caption) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HGDIOBJ old = SelectObject(dc, font);
  const int width = TextWidth(dc, caption);
  // A font must not be deleted while a device context holds it, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(font);
  return width + Scaled(kTitleBarRoom);
}

// Made without a size, since Lay can place the controls only once all are known. For a child
// window the menu argument carries its id.
HWND Child(HWND box, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id, HFONT font) {
  HWND child = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, box,
                               reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(child, WM_SETFONT, WPARAM(font), FALSE);
  return child;
}

// Lays the box out: the text wrapped to a width that fits its widest word and
// the caption, the icon left of it, the buttons centred below.
void Lay(HWND box, BoxState& state, HWND icon, const std::vector<HWND>& buttons) {
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, state.font);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int margin = Scaled(kMargin), gap = Scaled(kGap);
  const int iconRoom = icon != nullptr ? Scaled(kIconSize) + margin : 0;
  // Two buttons at 96 per inch need 2 * 75 + 8 = 158 pixels.
  const int buttonRow = int(buttons.size()) * Scaled(kButtonWidth) + int(buttons.size() - 1) * gap;
  const std::string text = Utf8(state.text);
  int width = WrapWidth(
      text, [&](std::string_view piece) { return TextWidth(dc, Wide(std::string(piece))); }, Scaled(kComfortableWidth),
      int(work.right - work.left) - Scaled(kBoxRoom));
  // CaptionNeed speaks of the whole box, `width` of the text alone, so the icon's room and both
  // margins come off: a 400 pixel caption beside an icon gives 400 + 120 - 44 - 24 = 452.
  width = std::max({width, CaptionNeed(dc, state.caption) - iconRoom - 2 * margin, buttonRow});
  RECT measured{0, 0, width, 0};
  DrawTextW(dc, state.text.c_str(), int(state.text.size()), &measured,
            DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
  const int textHeight = std::max<int>(measured.bottom, icon != nullptr ? Scaled(kIconSize) : 0);
  SelectObject(dc, old);
  ReleaseDC(box, dc);

  const int clientWidth = margin + iconRoom + width + margin;
  const int buttonsTop = margin + textHeight + margin;
  const int clientHeight = buttonsTop + Scaled(kButtonHeight) + margin;
  if (icon != nullptr) MoveWindow(icon, margin, margin, Scaled(kIconSize), Scaled(kIconSize), FALSE);
  // A little spare width, so that the edit control breaks its lines where they were measured.
  MoveWindow(state.edit, margin + iconRoom, margin, width + gap, textHeight, FALSE);
  int left = (clientWidth - buttonRow) / 2;
  for (HWND button : buttons) {
    MoveWindow(button, left, buttonsTop, Scaled(kButtonWidth), Scaled(kButtonHeight), FALSE);
    left += Scaled(kButtonWidth) + gap;
  }

  // The edit control is wider than the text by a gap; the same gap here keeps the right margin
  // whole.
  RECT frame{0, 0, clientWidth + gap, clientHeight};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(box, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(box, GWL_EXSTYLE)));
  const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
  RECT over = work;
  if (state.owner != nullptr && IsWindowVisible(state.owner)) GetWindowRect(state.owner, &over);
  // Centred over the owner, then kept inside the work area. With a work area of 0 to 1920, an
  // owner from 1700 to 1900 and a box 400 wide, 1600 becomes 1520. The inner max keeps the upper
  // limit from falling below the lower, which std::clamp requires; a box too wide starts at the
  // left edge.
  const int x = std::clamp<int>(over.left + (over.right - over.left - frameWidth) / 2, work.left,
                                std::max<int>(work.left, work.right - frameWidth));
  const int y = std::clamp<int>(over.top + (over.bottom - over.top - frameHeight) / 2, work.top,
                                std::max<int>(work.top, work.bottom - frameHeight));
  SetWindowPos(box, nullptr, x, y, frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Build(HWND box, BoxState& state) {
  SetWindowTextW(box, state.caption.c_str());
  HWND icon = nullptr;
  if ((state.flags & MB_ICONSTOP) != 0) {
    icon = Child(box, L"STATIC", nullptr, SS_ICON, -1, state.font);
    SendMessageW(icon, STM_SETICON, WPARAM(LoadIconW(nullptr, IDI_HAND)), 0);
  }
  std::vector<HWND> buttons;
  bool first = true;
  for (const BoxButton& button : ButtonsOf(state.flags)) {
    buttons.push_back(Child(box, L"BUTTON", button.caption,
                            WS_TABSTOP | (first ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (first ? WS_GROUP : 0),
                            button.id, state.font));
    first = false;
  }
  state.edit = Child(box, L"EDIT", state.text.c_str(), ES_MULTILINE | ES_READONLY | WS_TABSTOP, kTextId, state.font);
  // Margins inside the control would narrow its lines below the width Lay measured.
  SendMessageW(state.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  Lay(box, state, icon, buttons);
  SetFocus(buttons.front());
}

void CopyToClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds the system owns the memory; it is freed here only on failure.
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

bool HasSelection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start != end;
}

// Ctrl+C in the box's own loop: the edit control copies a selection itself;
// anything else copies the whole box.
LRESULT CALLBACK CopyKeys(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const MSG*>(lParam);
  // A hook is needed because the key goes to the focused control, often a button, and not to
  // BoxProc. Returning 1 keeps the message from being dispatched.
  if (code == MSGF_DIALOGBOX && current != nullptr && message->message == WM_KEYDOWN && message->wParam == 'C' &&
      (GetKeyState(VK_CONTROL) & 0x8000) != 0 && !(message->hwnd == current->edit && HasSelection(current->edit))) {
    CopyToClipboard(GetParent(current->edit), current->caption + L"\r\n\r\n" + current->text);
    return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Build(box, *reinterpret_cast<BoxState*>(lParam));
      return FALSE;  // the focus is set
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK || id == IDYES || id == IDNO) EndDialog(box, id);
      // No button has this id: it comes from Escape or the title bar's close button, and counts as
      // No to a question.
      if (id == IDCANCEL) EndDialog(box, current != nullptr && IsQuestion(current->flags) ? IDNO : IDOK);
      return TRUE;
    }
  }
  return FALSE;
}

// A dialog template without controls: they are made when it starts.
struct BoxTemplate {
  DLGTEMPLATE header;
  WORD menu = 0, windowClass = 0, title = 0;
};

}  // namespace

int ShowWin32MessageBox(HWND owner, const std::string& text, const std::string& caption, int flags) {
  BoxState state;
  state.text = Wide(text);
  state.caption = Wide(caption);
  state.flags = flags;
  state.owner = owner;
  state.font = win32::OwnerOrMessageFont(owner, state.ownsFont);
  // Kept so that a box opened while another is up gives `current` back to the outer one.
  BoxState* outer = current;
  current = &state;
  HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, CopyKeys, nullptr, GetCurrentThreadId());
  // Windows requires a dialog template to start on a DWORD boundary.
  alignas(DWORD) BoxTemplate dialog{};
  dialog.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  dialog.header.dwExtendedStyle = WS_EX_DLGMODALFRAME;
  const INT_PTR answer = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner, BoxProc,
                                                 reinterpret_cast<LPARAM>(&state));
  UnhookWindowsHookEx(hook);
  current = outer;
  // Only now are the controls that used the font gone.
  if (state.ownsFont) DeleteObject(state.font);
  // DialogBoxIndirectParamW gives 0 or -1 when it fails; the caller then gets the same answer as
  // for a cancelled box.
  return answer > 0 ? int(answer) : (IsQuestion(flags) ? IDNO : IDOK);
}

}  // namespace vcl
