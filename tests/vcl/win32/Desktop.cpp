// The desktop seen through Win32: messages in, as the system sends them for
// a click or a key press, and window state out. Messages that the system
// posts (keys) go through the application's own message loop; those it sends
// (a click's notification, a menu command) are sent.
#include "vcl/win32/Win32Handles.h"

#include <commctrl.h>

#include <cctype>

#include <gtest/gtest.h>

#include "Desktop.h"

namespace desktop {
namespace {

using vcl::Hwnd;

LPARAM KeyData(UINT virtualKey, bool release) {
  LPARAM scan = LPARAM(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  return 1 | scan | (release ? (LPARAM(3) << 30) : 0);
}

UINT VirtualKey(Key key) {
  switch (key) {
    case Key::Return: return VK_RETURN;
    case Key::Escape: return VK_ESCAPE;
    case Key::Backspace: return VK_BACK;
    case Key::Left: return VK_LEFT;
    case Key::Up: return VK_UP;
    case Key::Down: return VK_DOWN;
    case Key::Delete: return VK_DELETE;
    case Key::Tab: return VK_TAB;
  }
  return 0;
}

// A key press as the system posts it; the loop translates it into the
// character it types, as for a real one.
void PostKey(HWND window, UINT virtualKey) {
  PostMessageW(window, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false));
  PostMessageW(window, WM_KEYUP, virtualKey, KeyData(virtualKey, true));
  vcl::Application->ProcessMessages();
}

vcl::TRect InParent(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {vcl::Unscaled(r.left), vcl::Unscaled(r.top), vcl::Unscaled(r.right - r.left),
          vcl::Unscaled(r.bottom - r.top)};
}

SIZE TextExtent(HWND window) {
  std::wstring text = vcl::Wide(vcl::WindowText(window));
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

std::wstring ClassName(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

LOGFONTW FontOf(HWND window) {
  LOGFONTW font{};
  auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  GetObjectW(handle != nullptr ? handle : GetStockObject(SYSTEM_FONT), sizeof font, &font);
  return font;
}

std::string NameOf(HWND window) {
  vcl::TControl* control = vcl::TControl::FromHandle(vcl::HandleOf(window));
  return control == nullptr ? std::string() : control->Name();
}

// An entry's text: its caption, then after a tab the shortcut shown.
std::string EntryText(HMENU menu, UINT entry, UINT by) {
  wchar_t text[256] = L"";
  int length = GetMenuStringW(menu, entry, text, 256, by);
  return vcl::Utf8(text, std::size_t(length));
}

std::vector<std::string> Captions(HMENU menu) {
  std::vector<std::string> captions;
  for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
    const std::string text = EntryText(menu, UINT(i), MF_BYPOSITION);
    captions.push_back(text.substr(0, text.find('\t')));
  }
  return captions;
}

}  // namespace

void Prepare() {}

void Click(const vcl::TControl* control) { SendMessageW(Hwnd(control), BM_CLICK, 0, 0); }

void Choose(const vcl::TMenuItem* item) {
  const vcl::TMenuItem* root = item;
  while (root->GetParent() != nullptr) root = root->GetParent();
  for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
    if (GetMenu(window) == vcl::MenuHandle(*root)) {
      SendMessageW(window, WM_COMMAND, MAKEWPARAM(vcl::CommandId(*item), 0), 0);
      return;
    }
  }
  ADD_FAILURE() << "no window has the menu of " << item->Caption();
}

// Each character as it arrives once the system translated its key press, so
// that the typing does not hang on the keyboard layout of the machine.
void Type(const vcl::TControl* control, const std::string& ascii) {
  for (char c : ascii) PostMessageW(Hwnd(control), WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
  vcl::Application->ProcessMessages();
}

void Press(const vcl::TControl* control, Key key) {
  SetFocus(Hwnd(control));
  PostKey(Hwnd(control), VirtualKey(key));
}

void PressCtrl(const vcl::TControl* control, char letter) {
  BYTE keys[256];
  GetKeyboardState(keys);
  BYTE wasDown = keys[VK_CONTROL];
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostKey(Hwnd(control), UINT(letter));
  keys[VK_CONTROL] = wasDown;
  SetKeyboardState(keys);
}

void PressShortCut(const vcl::TControl* focused, char letter) { PressCtrl(focused, letter); }

namespace {

WPARAM Lower(char letter) { return WPARAM(std::tolower(static_cast<unsigned char>(letter))); }

// Ends a menu that is still open when it should have been chosen from, so
// that a key that went astray fails the test instead of hanging it.
void CALLBACK EndStrayMenu(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// The letters still to type, each once the menu it is meant for has opened
// (as a person sees the menu before pressing the letter), to `typist`.
struct MenuTyping {
  HWND typist = nullptr;
  std::string letters;
};
MenuTyping typing;

LRESULT CALLBACK TypeWhenMenuOpens(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_INITMENUPOPUP && !typing.letters.empty()) {
    PostMessageW(typing.typist, WM_CHAR, Lower(typing.letters[0]), 1);
    typing.letters.erase(0, 1);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

// The characters as the system's translation of the key presses gives them:
// Alt with a letter arrives as WM_SYSCHAR, which opens the menu bar's menu;
// the menu's own loop then takes each next letter as WM_CHAR.
void PressMenuKeys(const vcl::TControl* focused, const std::string& letters) {
  HWND window = Hwnd(focused);
  SetFocus(window);
  typing = {window, letters.substr(1)};
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, TypeWhenMenuOpens, nullptr, GetCurrentThreadId());
  constexpr LPARAM kAltDown = LPARAM(1) << 29;
  PostMessageW(window, WM_SYSCHAR, Lower(letters.at(0)), 1 | kAltDown);
  UINT_PTR guard = SetTimer(nullptr, 0, 5000, EndStrayMenu);
  vcl::Application->ProcessMessages();
  KillTimer(nullptr, guard);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(typing.letters, "") << "no menu opened for these letters";
}

vcl::TRect Bounds(const vcl::TControl* control) { return InParent(Hwnd(control)); }

bool IsChildOf(const vcl::TControl* control, const vcl::TWinControl* parent) {
  return GetParent(Hwnd(control)) == Hwnd(parent->ClientHandle());
}

// Lines end in LF, as the layer hands them over (an edit box of several
// lines holds CR LF).
std::string Shown(const vcl::TControl* control) {
  std::string text = vcl::WindowText(Hwnd(control));
  std::erase(text, '\r');
  return text;
}

int CaptionWidth(const vcl::TControl* control) {
  HWND window = Hwnd(control);
  int text = vcl::Unscaled(TextExtent(window).cx);
  LONG style = GetWindowLongW(window, GWL_STYLE);
  bool checkBox = ClassName(window) == L"Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
  return checkBox ? vcl::Unscaled(GetSystemMetrics(SM_CXMENUCHECK)) + 4 + text : text;
}

bool IsVisible(const vcl::TControl* control) {
  return (GetWindowLongW(Hwnd(control), GWL_STYLE) & WS_VISIBLE) != 0;
}

int FontPixels(const vcl::TControl* control) { return vcl::Unscaled(std::abs(FontOf(Hwnd(control)).lfHeight)); }

std::string FontFamily(const vcl::TControl* control) {
  LOGFONTW font = FontOf(Hwnd(control));
  return vcl::Utf8(font.lfFaceName, wcslen(font.lfFaceName));
}

std::string Hint(const vcl::TEdit* edit) {
  wchar_t hint[256] = L"";
  SendMessageW(Hwnd(edit), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(hint), 256);
  return vcl::Utf8(hint, wcslen(hint));
}

int TextWidth(const vcl::TControl* control, const std::string& text) {
  HWND window = Hwnd(control);
  const std::wstring wide = vcl::Wide(text);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return vcl::Unscaled(size.cx);
}

bool IsOpen(const vcl::TForm* form) { return IsWindowVisible(Hwnd(form)) != FALSE; }

// As the system sizes a window whose border is dragged: the window's
// smallest size holds.
void Resize(const vcl::TForm* form, int width, int height) {
  HWND window = Hwnd(form);
  RECT frame, client;
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  const int dx = vcl::Scaled(width) - client.right, dy = vcl::Scaled(height) - client.bottom;
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + dx, frame.bottom - frame.top + dy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  vcl::Application->ProcessMessages();
}

std::string Title(const vcl::TForm* form) { return vcl::WindowText(Hwnd(form)); }

vcl::TRect ClientArea(const vcl::TForm* form) {
  RECT r;
  GetClientRect(Hwnd(form), &r);
  return {0, 0, vcl::Unscaled(r.right), vcl::Unscaled(r.bottom)};
}

bool CanResize(const vcl::TForm* form) { return (GetWindowLongW(Hwnd(form), GWL_STYLE) & WS_THICKFRAME) != 0; }

bool HasMaximizeButton(const vcl::TForm* form) {
  return (GetWindowLongW(Hwnd(form), GWL_STYLE) & WS_MAXIMIZEBOX) != 0;
}

bool HasMinimizeButton(const vcl::TForm* form) {
  return (GetWindowLongW(Hwnd(form), GWL_STYLE) & WS_MINIMIZEBOX) != 0;
}

int DistanceFromScreenCentre(const vcl::TForm* form) {
  RECT frame, work;
  GetWindowRect(Hwnd(form), &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return std::abs((frame.left + frame.right) / 2 - (work.left + work.right) / 2) +
         std::abs((frame.top + frame.bottom) / 2 - (work.top + work.bottom) / 2);
}

// Presses Tab from the first stop until the focus comes back to it.
std::vector<std::string> TabChain(const vcl::TForm* form) {
  std::vector<vcl::TWinControl*> stops = form->TabChain();
  std::vector<std::string> chain;
  if (stops.empty()) return chain;
  HWND first = Hwnd(stops.front());
  SetFocus(first);
  HWND at = first;
  do {
    chain.push_back(NameOf(at));
    PostKey(at, VK_TAB);
    at = GetFocus();
  } while (at != first && at != nullptr && chain.size() <= stops.size());
  return chain;
}

std::string Focused(const vcl::TForm*) { return NameOf(GetFocus()); }

std::vector<std::string> MenuBar(const vcl::TForm* form) { return Captions(GetMenu(Hwnd(form))); }

std::vector<std::string> MenuCaptions(const vcl::TMenuItem* item) { return Captions(vcl::MenuHandle(*item)); }

std::string ShortCutShown(const vcl::TMenuItem* item) {
  const std::string text = EntryText(vcl::MenuHandle(*item->GetParent()), vcl::CommandId(*item), MF_BYCOMMAND);
  const std::size_t tab = text.find('\t');
  return tab == std::string::npos ? "" : text.substr(tab + 1);
}

bool BusyCursorShown() { return GetCursor() == LoadCursorW(nullptr, IDC_WAIT); }

namespace {

HWND HeaderOf(const vcl::TVirtualGrid* grid) {
  return reinterpret_cast<HWND>(SendMessageW(Hwnd(grid), LVM_GETHEADER, 0, 0));
}

}  // namespace

// The list sends its parent what the system sends for a pick: CBN_SELCHANGE.
void Pick(const vcl::TComboBox* list, int index) {
  HWND box = Hwnd(list);
  SendMessageW(box, CB_SETCURSEL, WPARAM(index), 0);
  SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
}

std::vector<std::string> Items(const vcl::TComboBox* list) {
  HWND box = Hwnd(list);
  std::vector<std::string> items;
  for (int i = 0; i < int(SendMessageW(box, CB_GETCOUNT, 0, 0)); ++i) {
    std::wstring text(std::size_t(SendMessageW(box, CB_GETLBTEXTLEN, WPARAM(i), 0)) + 1, L'\0');
    SendMessageW(box, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text.data()));
    items.push_back(vcl::Utf8(text.c_str(), wcslen(text.c_str())));
  }
  return items;
}

// A press and a release of the left button in the middle of the title.
void ClickTitle(const vcl::TVirtualGrid* grid, int column) {
  HWND header = HeaderOf(grid);
  RECT item{};
  SendMessageW(header, HDM_GETITEMRECT, WPARAM(column), reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(header, WM_LBUTTONUP, 0, at);
  vcl::Application->ProcessMessages();
}

std::string ColumnTitle(const vcl::TVirtualGrid* grid, int column) {
  wchar_t text[256] = L"";
  LVCOLUMNW item{};
  item.mask = LVCF_TEXT;
  item.pszText = text;
  item.cchTextMax = 256;
  SendMessageW(Hwnd(grid), LVM_GETCOLUMNW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
  return vcl::Utf8(text, wcslen(text));
}

// The tool of the title's tooltip that has the column's number.
std::string ColumnHint(const vcl::TVirtualGrid* grid, int column) {
  HWND header = HeaderOf(grid);
  auto tips = static_cast<HWND>(GetPropW(header, vcl::kHintsProperty));
  if (tips == nullptr) return "";
  wchar_t text[512] = L"";
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = header;
  tool.uId = UINT_PTR(column);
  tool.lpszText = text;
  SendMessageW(tips, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
  return vcl::Utf8(text, wcslen(text));
}

// The columns of the list laid over the grid's left, when it shows.
int FrozenColumns(const vcl::TVirtualGrid* grid) {
  auto frozen = static_cast<HWND>(GetPropW(Hwnd(grid), vcl::kFrozenListProperty));
  if (frozen == nullptr || !IsWindowVisible(frozen)) return 0;
  return int(SendMessageW(reinterpret_cast<HWND>(SendMessageW(frozen, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
}

int RowCount(const vcl::TVirtualGrid* grid) { return int(SendMessageW(Hwnd(grid), LVM_GETITEMCOUNT, 0, 0)); }

std::string Cell(const vcl::TVirtualGrid* grid, int row, int column) {
  std::wstring text(4096, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = int(text.size());
  SendMessageW(Hwnd(grid), LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
  return vcl::Utf8(item.pszText, wcslen(item.pszText));
}

int SortMark(const vcl::TVirtualGrid* grid, bool& descending) {
  HWND header = HeaderOf(grid);
  for (int column = 0; column < int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); ++column) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    SendMessageW(header, HDM_GETITEMW, WPARAM(column), reinterpret_cast<LPARAM>(&item));
    if ((item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) == 0) continue;
    descending = (item.fmt & HDF_SORTDOWN) != 0;
    return column;
  }
  descending = false;
  return -1;
}

void ScrollToEnd(const vcl::TVirtualGrid* grid) {
  const int rows = RowCount(grid);
  if (rows > 0) SendMessageW(Hwnd(grid), LVM_ENSUREVISIBLE, WPARAM(rows - 1), FALSE);
}

int ColumnWidth(const vcl::TVirtualGrid* grid, int column) {
  return vcl::Unscaled(int(SendMessageW(Hwnd(grid), LVM_GETCOLUMNWIDTH, WPARAM(column), 0)));
}

// The title's text, the header's margins on both sides of it, and the sort
// arrow (as wide as a small icon) with a margin.
int TitleWidthNeeded(const vcl::TVirtualGrid* grid, int column) {
  HWND header = HeaderOf(grid);
  const int margin = int(SendMessageW(header, HDM_GETBITMAPMARGIN, 0, 0));
  const int text = int(SendMessageW(Hwnd(grid), LVM_GETSTRINGWIDTHW, 0,
                                    reinterpret_cast<LPARAM>(vcl::Wide(ColumnTitle(grid, column)).c_str())));
  return vcl::Unscaled(text + 3 * margin + GetSystemMetrics(SM_CXSMICON));
}

void Draw(const vcl::TForm* form) {
  RedrawWindow(Hwnd(form), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

}  // namespace desktop
