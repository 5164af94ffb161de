// A form on Win32: a top-level window of its own class with a single-line
// border, no maximize box, the button-face background and the program's icon.
// Its client area is the parent of its controls; the sizes given at 96
// pixels per inch are scaled to the screen's density. A sizeable form has a
// resizing border and a maximize box, a smallest size (WM_GETMINMAXINFO), and
// tells the form each new client size (WM_SIZE). The form remembers the
// control that had the focus when it stopped being the active window and
// gives it the focus back when it is activated again, as a dialog does
// (DefWindowProc would leave the focus on the window itself).
#include "vcl/win32/Win32Handles.h"

#include <algorithm>
#include <vector>

#include "Win32Internal.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace vcl {

struct TFormPeer {
  HWND window = nullptr;
  HFONT font = nullptr;
  int fontPixels = 0;  // at 96 per inch
  int clientWidth = -1, clientHeight = -1;
  int minWidth = 0, minHeight = 0;  // of a sizeable form's client area
  bool shown = false;
  HWND lastFocus = nullptr;  // the control that had the focus when the form was last active
  std::vector<HFONT> smaller;  // the captions' font, when smaller than the form's
};

namespace {

constexpr wchar_t kFormClass[] = L"IcdConvertForm";
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kSizeableStyle = WS_THICKFRAME | WS_MAXIMIZEBOX;
constexpr int kProgramIcon = 1;  // the resource id of the program's icon

TControl* ControlOf(HWND window) { return TControl::FromHandle(HandleOf(window)); }

void Command(WPARAM wParam, LPARAM lParam) {
  HWND from = reinterpret_cast<HWND>(lParam);
  if (from == nullptr) {
    if (HIWORD(wParam) != 0) return;  // an accelerator table is not used
    if (TMenuItem* item = MenuItemOfCommand(LOWORD(wParam))) item->Click();
    return;
  }
  if (HIWORD(wParam) == CBN_SELCHANGE) {
    if (auto* list = dynamic_cast<TComboBox*>(ControlOf(from))) list->Change();
    return;
  }
  if (HIWORD(wParam) != BN_CLICKED) return;
  if (auto* button = dynamic_cast<TButton*>(ControlOf(from))) button->Click();
  if (auto* radio = dynamic_cast<TRadioButton*>(ControlOf(from))) radio->Click();
}

TForm* FormAt(HWND window) { return dynamic_cast<TForm*>(ControlOf(window)); }

// The window size that gives a client area of width x height (at 96 per
// inch), with the form's menu bar.
SIZE FrameFor(HWND window, int width, int height) {
  RECT frame{0, 0, Scaled(width), Scaled(height)};
  AdjustWindowRectEx(&frame, DWORD(GetWindowLongW(window, GWL_STYLE)), GetMenu(window) != nullptr,
                     DWORD(GetWindowLongW(window, GWL_EXSTYLE)));
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// Where the focus was, when it was on one of the form's controls.
void NoteFocus(HWND window) {
  HWND focus = GetFocus();
  if (TForm* form = FormAt(window); form != nullptr && focus != nullptr && IsChild(window, focus))
    form->Peer().lastFocus = focus;
}

// Gives the focus back to the control that had it; false when there is none.
bool RestoreFocus(HWND window) {
  TForm* form = FormAt(window);
  HWND last = form != nullptr ? form->Peer().lastFocus : nullptr;
  if (last == nullptr || !IsWindow(last) || !IsChild(window, last) || !IsWindowEnabled(last) || !IsWindowVisible(last))
    return false;
  ::SetFocus(last);
  return true;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        NoteFocus(window);
        break;
      }
      if (HIWORD(wParam) == 0 && RestoreFocus(window)) return 0;  // not while minimized
      break;
    case WM_SETFOCUS:
      if (RestoreFocus(window)) return 0;
      break;
    case WM_GETMINMAXINFO:
      if (TForm* form = FormAt(window); form != nullptr && form->IsSizeable()) {
        const SIZE smallest = FrameFor(window, form->Peer().minWidth, form->Peer().minHeight);
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = {smallest.cx, smallest.cy};
        return 0;
      }
      break;
    case WM_SIZE:
      if (TForm* form = FormAt(window); form != nullptr && form->IsSizeable() && wParam != SIZE_MINIMIZED)
        form->ClientAreaResized(Unscaled(LOWORD(lParam)), Unscaled(HIWORD(lParam)));
      break;
    case WM_COMMAND:
      Command(wParam, lParam);
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (auto* grid = dynamic_cast<TVirtualGrid*>(ControlOf(header->hwndFrom))) return win32::GridNotify(*grid, *header);
      break;
    }
    case WM_CLOSE: {
      ShowWindow(window, SW_HIDE);
      TForm* form = dynamic_cast<TForm*>(ControlOf(window));
      if (form != nullptr && form == Application->MainForm) PostQuitMessage(0);
      return 0;
    }
    case WM_SETCURSOR:
      if (!win32::IsBusy()) break;
      SetCursor(LoadCursorW(nullptr, IDC_WAIT));
      return TRUE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFormClass() {
  static const bool registered = [] {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIcon));
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = FormProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon != nullptr ? icon : LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

TWindowHandle NewWindow() {
  RegisterFormClass();
  HWND window = CreateWindowExW(0, kFormClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT, 200, 200, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  return HandleOf(window);
}

// Sizes the window so that its client area, below the menu bar however many
// lines that takes, has the size asked for.
void FitClientArea(const TFormPeer& peer) {
  if (peer.clientWidth < 0) return;
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT frame, client;
    GetWindowRect(peer.window, &frame);
    GetClientRect(peer.window, &client);
    int dx = Scaled(peer.clientWidth) - (client.right - client.left);
    int dy = Scaled(peer.clientHeight) - (client.bottom - client.top);
    if (dx == 0 && dy == 0) return;
    SetWindowPos(peer.window, nullptr, 0, 0, frame.right - frame.left + dx, frame.bottom - frame.top + dy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CenterOnScreen(HWND window) {
  RECT work, frame;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window, &frame);
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
               work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CALLBACK NoteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FamilyInstalled(const std::wstring& family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, family.c_str(), LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// The desktop's own font for dialogs and message boxes.
std::wstring DesktopFamily() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMessageFont.lfFaceName;
}

BOOL CALLBACK SetFontOf(HWND window, LPARAM font) {
  SendMessageW(window, WM_SETFONT, WPARAM(font), TRUE);
  return TRUE;
}

void ResizeLabels(const TWinControl& parent) {
  for (TControl* child : parent.Children()) {
    if (auto* label = dynamic_cast<TLabel*>(child)) win32::FitToText(Hwnd(label));
    if (auto* container = dynamic_cast<TWinControl*>(child)) ResizeLabels(*container);
  }
}

// What a control's caption needs to show whole, in pixels on this screen.
SIZE TextExtent(HWND window) {
  std::wstring text = Wide(WindowText(window));
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return size;
}

bool Overlaps(const RECT& a, const RECT& b) {
  RECT common;
  return IntersectRect(&common, &a, &b) != 0;
}

RECT BoundsInParent(HWND window) {
  RECT bounds;
  GetWindowRect(window, &bounds);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// A label must not run into a control beside it; a check box needs room for
// its box, a gap and its text; a push button for its text and a small margin.
bool CaptionFits(const TWinControl& parent, TControl* child) {
  HWND window = Hwnd(child);
  RECT bounds = BoundsInParent(window);
  int width = bounds.right - bounds.left;
  if (dynamic_cast<TLabel*>(child) != nullptr) {
    RECT text = bounds;
    text.right = text.left + TextExtent(window).cx;
    for (TControl* sibling : parent.Children())
      if (dynamic_cast<TLabel*>(sibling) == nullptr && Overlaps(BoundsInParent(Hwnd(sibling)), text)) return false;
  } else if (dynamic_cast<TCheckBox*>(child) != nullptr) {
    return GetSystemMetrics(SM_CXMENUCHECK) + Scaled(4) + TextExtent(window).cx <= width;
  } else if (dynamic_cast<TButton*>(child) != nullptr) {
    return TextExtent(window).cx + Scaled(8) <= width;
  }
  return true;
}

void DeleteFonts(std::vector<HFONT>& fonts) {
  for (HFONT font : fonts) DeleteObject(font);
  fonts.clear();
}

}  // namespace

namespace win32 {

void KeepClientSize(TForm& form) { FitClientArea(form.Peer()); }

void RememberFocus(TForm& form, HWND control) { form.Peer().lastFocus = control; }

HFONT FontOf(HWND window) {
  TForm* form = FormOf(window);
  return form != nullptr ? form->Peer().font : nullptr;
}

HFONT OwnerOrMessageFont(HWND owner, bool& owned) {
  HFONT font = owner != nullptr ? FontOf(owner) : nullptr;
  owned = font == nullptr;
  if (!owned) return font;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace win32

TForm::TForm(TComponent* Owner) : TWinControl(Owner, NewWindow()), peer_(std::make_unique<TFormPeer>()) {
  peer_->window = Hwnd(Handle());
}

TForm::~TForm() {
  if (Application->MainForm == this) Application->MainForm = nullptr;
  DestroyComponents();
  DestroyWindow(peer_->window);
  if (peer_->font != nullptr) DeleteObject(peer_->font);
  DeleteFonts(peer_->smaller);
}

std::string TForm::GetCaption() const { return WindowText(peer_->window); }

void TForm::SetCaption(const std::string& caption) { SetWindowTextW(peer_->window, Wide(caption).c_str()); }

void TForm::SetClientSize(int width, int height) {
  peer_->clientWidth = width;
  peer_->clientHeight = height;
  clientWidth_ = width;
  clientHeight_ = height;
  FitClientArea(*peer_);
}

void TForm::SetSizeable(int minWidth, int minHeight) {
  peer_->minWidth = minWidth;
  peer_->minHeight = minHeight;
  SetWindowLongW(peer_->window, GWL_STYLE, GetWindowLongW(peer_->window, GWL_STYLE) | LONG(kSizeableStyle));
  SetWindowPos(peer_->window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  FitClientArea(*peer_);
  sizeable_ = true;
}

void TForm::SetFont(const std::string& family, int pixels) {
  std::wstring name = Wide(family);
  LOGFONTW font{};
  font.lfHeight = -Scaled(pixels);
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  std::wstring face = FamilyInstalled(name) ? name : DesktopFamily();
  lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
  HFONT old = peer_->font;
  peer_->font = CreateFontIndirectW(&font);
  peer_->fontPixels = pixels;
  EnumChildWindows(peer_->window, SetFontOf, reinterpret_cast<LPARAM>(peer_->font));
  DeleteFonts(peer_->smaller);  // no control uses them now
  ResizeLabels(*this);
  if (old != nullptr) DeleteObject(old);
}

bool IsCaption(const TControl* control) {
  return dynamic_cast<const TLabel*>(control) != nullptr || dynamic_cast<const TButton*>(control) != nullptr ||
         dynamic_cast<const TCheckBox*>(control) != nullptr || dynamic_cast<const TRadioButton*>(control) != nullptr ||
         dynamic_cast<const TComboBox*>(control) != nullptr;
}

// The captions, with their parents, of the form's controls.
void CollectCaptions(const TWinControl& parent, std::vector<std::pair<const TWinControl*, TControl*>>& captions) {
  for (TControl* child : parent.Children()) {
    if (IsCaption(child)) captions.emplace_back(&parent, child);
    if (auto* container = dynamic_cast<TWinControl*>(child)) CollectCaptions(*container, captions);
  }
}

// The captions get the form's face at a smaller size together.
void TForm::FitFontToCaptions(int minPixels) {
  if (peer_->font == nullptr) return;
  LOGFONTW face;
  GetObjectW(peer_->font, sizeof face, &face);
  std::vector<std::pair<const TWinControl*, TControl*>> captions;
  CollectCaptions(*this, captions);
  const auto allFit = [&] {
    return std::all_of(captions.begin(), captions.end(), [](const auto& c) { return CaptionFits(*c.first, c.second); });
  };
  for (int pixels = peer_->fontPixels - 1; pixels >= minPixels && !allFit(); --pixels) {
    LOGFONTW smaller = face;
    smaller.lfHeight = -Scaled(pixels);
    HFONT font = CreateFontIndirectW(&smaller);
    for (const auto& [parent, caption] : captions) {
      SendMessageW(Hwnd(caption), WM_SETFONT, WPARAM(font), TRUE);
      if (dynamic_cast<TLabel*>(caption) != nullptr) win32::FitToText(Hwnd(caption));
    }
    DeleteFonts(peer_->smaller);  // no caption uses the one before
    peer_->smaller.push_back(font);
  }
}

TWindowHandle TForm::ClientHandle() const { return Handle(); }

// The first time, a sizeable form is made small enough for the work area.
void TForm::Show() {
  if (!sizeable_ || !peer_->shown) FitClientArea(*peer_);
  if (sizeable_ && !peer_->shown) {
    RECT work, frame;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(peer_->window, &frame);
    const SIZE smallest = FrameFor(peer_->window, peer_->minWidth, peer_->minHeight);
    const int width = std::max<int>(smallest.cx, std::min(frame.right - frame.left, work.right - work.left));
    const int height = std::max<int>(smallest.cy, std::min(frame.bottom - frame.top, work.bottom - work.top));
    SetWindowPos(peer_->window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (!peer_->shown) CenterOnScreen(peer_->window);
  peer_->shown = true;
  ShowWindow(peer_->window, SW_SHOW);
  SetForegroundWindow(peer_->window);
  std::vector<TWinControl*> stops = TabChain();
  HWND focus = GetFocus();
  bool focusOnForm = focus != nullptr && (focus == peer_->window || IsChild(peer_->window, focus));
  if ((!focusOnForm || focus == peer_->window) && !stops.empty()) ::SetFocus(Hwnd(stops.front()));
}

void TForm::Close() { SendMessageW(peer_->window, WM_CLOSE, 0, 0); }

bool TForm::GetVisible() const { return IsWindowVisible(peer_->window) != FALSE; }

}  // namespace vcl
