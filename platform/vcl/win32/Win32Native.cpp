// The window-system operations the shared part of the layer asks of Win32,
// and what the backend's files share: the parking window, DPI scaling, the
// busy cursor and dialog keys.
#include "vcl/win32/Win32Handles.h"

#include <commctrl.h>

#include "Win32DialogHost.h"
#include "Win32Internal.h"
#include "Win32ProgressWindow.h"
#include "vcl/Menus.h"
#include "vcl/Native.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

bool busy = false;

TControl* ControlOf(HWND window) { return TControl::FromHandle(HandleOf(window)); }

// The tab stop that follows (or, backwards, precedes) `current` on the form;
// the first (or last) when `current` is not one. Hidden and disabled
// controls are passed over.
TWinControl* NextTabStop(const TForm& form, const TControl* current, bool backwards) {
  std::vector<TWinControl*> chain = form.TabChain();
  std::erase_if(chain, [](TWinControl* c) { return !IsWindowVisible(Hwnd(c)) || !IsWindowEnabled(Hwnd(c)); });
  if (chain.empty()) return nullptr;
  auto at = std::find(chain.begin(), chain.end(), current);
  if (at == chain.end()) return backwards ? chain.back() : chain.front();
  std::size_t index = std::size_t(at - chain.begin());
  std::size_t count = chain.size();
  return chain[backwards ? (index + count - 1) % count : (index + 1) % count];
}

// The radio button an arrow key moves to from `current`: the next (Down,
// Right) or previous (Up, Left) one of its group, the radio buttons that share
// its parent, in tab order and round; null when it has no other.
TRadioButton* NextInGroup(const TForm& form, const TRadioButton& current, bool backwards) {
  std::vector<TWinControl*> group = form.TabChain();
  std::erase_if(group, [&](TWinControl* c) {
    return dynamic_cast<TRadioButton*>(c) == nullptr || c->GetParent() != current.GetParent() ||
           !IsWindowEnabled(Hwnd(c));
  });
  auto at = std::find(group.begin(), group.end(), &current);
  if (group.size() < 2 || at == group.end()) return nullptr;
  std::size_t index = std::size_t(at - group.begin()), count = group.size();
  return static_cast<TRadioButton*>(group[backwards ? (index + count - 1) % count : (index + 1) % count]);
}

// The form's button that Escape clicks, when it has one that takes input.
TButton* CancelButton(const TForm& form) {
  for (TWinControl* control : form.TabChain())
    if (auto* button = dynamic_cast<TButton*>(control);
        button != nullptr && button->GetCancel() && IsWindowEnabled(Hwnd(button)) && IsWindowVisible(Hwnd(button)))
      return button;
  return nullptr;
}

bool IsArrow(WPARAM key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

void Focus(TWinControl* control) {
  HWND window = Hwnd(control);
  SetFocus(window);
  if (dynamic_cast<TEdit*>(control) != nullptr) SendMessageW(window, EM_SETSEL, 0, -1);
}

bool Pressed(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

int PixelsPerInch() {
  static const int dpi = [] {
    HDC screen = GetDC(nullptr);
    int value = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
  }();
  return dpi;
}

int Scaled(int pixels) { return MulDiv(pixels, PixelsPerInch(), 96); }

int Unscaled(int pixels) { return MulDiv(pixels, 96, PixelsPerInch()); }

namespace win32 {

namespace {

// Some common controls (list views, combo boxes) keep the window they were
// created in as the receiver of their notifications for good. Controls are
// created here, so what they send here goes on to where they are now.
LRESULT CALLBACK ParkingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND from = nullptr;
  if (message == WM_NOTIFY) from = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
  if (message == WM_COMMAND || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC))
    from = reinterpret_cast<HWND>(lParam);
  // A part of a control (a list view's header) speaks for the control it is in.
  while (from != nullptr && ControlOf(from) == nullptr) from = GetParent(from);
  HWND parent = from != nullptr ? GetParent(from) : nullptr;
  if (parent != nullptr && parent != window) return SendMessageW(parent, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND ParkingWindow() {
  static HWND parking = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ParkingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"IcdConvertParking";
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
  }();
  return parking;
}

// Until SetBounds places it, a control has the size of a push button.
HWND NewControl(const wchar_t* windowClass, DWORD style, DWORD exStyle) {
  return CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0,
                         Scaled(75), Scaled(25), ParkingWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
}

TForm* FormOf(HWND window) {
  HWND root = GetAncestor(window, GA_ROOT);
  return root == nullptr ? nullptr : dynamic_cast<TForm*>(ControlOf(root));
}

void FitToText(HWND label) {
  std::wstring text = Wide(WindowText(label));
  HDC dc = GetDC(label);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  if (text.empty()) {
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
  }
  SelectObject(dc, old);
  ReleaseDC(label, dc);
  SetWindowPos(label, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsBusy() { return busy; }

bool TakeDialogKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || Pressed(VK_MENU) || Pressed(VK_CONTROL)) return false;
  if (message.wParam != VK_TAB && message.wParam != VK_RETURN && message.wParam != VK_ESCAPE &&
      !IsArrow(message.wParam))
    return false;
  TForm* form = FormOf(message.hwnd);
  if (form == nullptr) return false;
  if (message.wParam == VK_ESCAPE) {  // as a dialog's IDCANCEL: the focus stays where it is
    TButton* cancel = CancelButton(*form);
    if (cancel == nullptr) return false;
    cancel->Click();
    return true;
  }
  // The system posts a key press to the window that has the focus.
  TControl* focused = ControlOf(message.hwnd);
  // An arrow key on a radio button chooses the next one of its group, as
  // the focus moves there.
  if (IsArrow(message.wParam)) {
    auto* radio = dynamic_cast<TRadioButton*>(focused);
    if (radio == nullptr) return false;
    const bool backwards = message.wParam == VK_UP || message.wParam == VK_LEFT;
    if (TRadioButton* next = NextInGroup(*form, *radio, backwards)) {
      SetFocus(Hwnd(next));
      SendMessageW(Hwnd(next), BM_CLICK, 0, 0);
    }
    return true;
  }
  if (message.wParam == VK_RETURN) {
    auto* button = dynamic_cast<TButton*>(focused);
    if (button == nullptr || button->ParentForm() != form) return false;
    SendMessageW(Hwnd(button), BM_CLICK, 0, 0);
    return true;
  }
  if (TWinControl* next = NextTabStop(*form, focused, Pressed(VK_SHIFT))) Focus(next);
  return true;
}

bool TakeShortCutKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || !Pressed(VK_CONTROL) || Pressed(VK_MENU)) return false;
  if (message.wParam < 'A' || message.wParam > 'Z') return false;
  TForm* form = FormOf(message.hwnd);
  if (form == nullptr) return false;
  TMenuItem* item = ItemWithShortCut(*form, char(message.wParam));
  if (item == nullptr) return false;
  item->Click();
  return true;
}

void DispatchOne(MSG& message) {
  if (TakeProgressWindowKey(message) || TakeDialogKey(message) || TakeShortCutKey(message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

namespace {

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return SendMessageW(GetAncestor(window, GA_ROOT), message, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

void ForwardNotifications(HWND container) { SetWindowSubclass(container, ContainerProc, 1, 0); }

}  // namespace win32

namespace native {

void SetParent(TWindowHandle child, TWindowHandle parent) {
  HWND window = Hwnd(child);
  ::SetParent(window, Hwnd(parent));
  // Later controls lie above earlier ones, as on the VCL.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (HFONT font = win32::FontOf(window)) SendMessageW(window, WM_SETFONT, WPARAM(font), FALSE);
}

void SetBounds(TWindowHandle window, const TRect& bounds) {
  SetWindowPos(Hwnd(window), nullptr, Scaled(bounds.Left), Scaled(bounds.Top), Scaled(bounds.Width),
               Scaled(bounds.Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool IsEnabled(TWindowHandle window) { return IsWindowEnabled(Hwnd(window)) != FALSE; }

void SetEnabled(TWindowHandle window, bool enabled) { EnableWindow(Hwnd(window), enabled ? TRUE : FALSE); }

// As Tab does: an edit box gets its text selected. A form that is not the
// active window (another of the program's windows is) is not activated: the
// control gets the focus when the form is activated next.
void SetFocus(TWindowHandle window) {
  auto* control = dynamic_cast<TWinControl*>(ControlOf(Hwnd(window)));
  if (control == nullptr) return;
  HWND active = GetActiveWindow();
  if (active == nullptr || active == GetAncestor(Hwnd(window), GA_ROOT))
    Focus(control);
  else if (TForm* form = win32::FormOf(Hwnd(window)))
    win32::RememberFocus(*form, Hwnd(window));
}

void SetName(TWindowHandle, const std::string&) {}

// Tab follows the form's chain as it stands when the key is pressed.
void SetTabChain(TForm&, const std::vector<TWinControl*>&) {}

void ShowBusyCursor(bool on) {
  busy = on;
  SetCursor(LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

TDialogHost& DialogHost() {
  static TWin32DialogHost host;
  return host;
}

}  // namespace native
}  // namespace vcl
