/*
 * Shows a small modal-like window that reports how far some work has got and notes a wish to
 * cancel. The constructor builds the controls, measures the first text, sizes the window around
 * it, and then disables the thread's other windows; the destructor undoes this. The window
 * procedure reaches the object only through a ProgressState whose address is handed over at
 * creation: it sets a flag there, and the working code polls the flag. Keys reach the window
 * through TakeProgressWindowKey, which the message loop must ask before it dispatches.
 */
#include "Win32ProgressWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "Win32Internal.h"

namespace vcl {
namespace {

constexpr wchar_t kProgressClass[] = L"IcdConvertProgress";
// Both style sets are used twice, to create the window and to compute its frame in PlaceWindow, so
// they must stay the same in both. Without WS_VISIBLE the window stays hidden until it is laid
// out.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kTextId = 100, kBarId = 101, kPercentId = 102;

// The layout at 96 pixels per inch: a client area as wide as the first text
// needs, between kWidth and kMostWidth, the text above the bar (on as many
// lines as it takes at that width), the share done ("43%") beside the bar,
// the button centred below.
constexpr int kWidth = 360, kMostWidth = 560, kMargin = 12, kGap = 8, kBarHeight = 16, kPercentWidth = 36, kButtonWidth = 75,
              kButtonHeight = 23;

// What the window procedure needs; lives as long as the window.
struct ProgressState {
  HWND cancel = nullptr;
  bool cancelRequested = false;
};

// Null until WM_NCCREATE has stored the pointer; a window gets some messages before that one.
ProgressState* StateOf(HWND window) { return reinterpret_cast<ProgressState*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

void RequestCancel(HWND window) {
  ProgressState* state = StateOf(window);
  if (state == nullptr) return;
  state->cancelRequested = true;
  EnableWindow(state->cancel, FALSE);
}

// Cancel (its button, or Escape through the dialog keys) and the close
// button ask to cancel; nothing here closes the window.
LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
      // DefWindowProcW must still see WM_NCCREATE: it sets the title, and its result lets the
      // creation go on.
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL) RequestCancel(window);
      return 0;
    case WM_CLOSE:
      RequestCancel(window);
      // Passed on to DefWindowProcW, WM_CLOSE would destroy the window while the object still uses
      // it.
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterProgressClass() {
  // A class name can be registered only once in a process, so the static makes later windows reuse
  // the first registration.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ProgressProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kProgressClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

bool IsProgressWindow(HWND window) {
  // A longer class name is cut to 31 characters and so cannot match; if the call fails, the name
  // stays empty and does not match either.
  wchar_t name[32] = L"";
  GetClassNameW(window, name, 32);
  return lstrcmpW(name, kProgressClass) == 0;
}

// The windows of this thread that take input now, but not while the progress
// window is up.
std::vector<HWND> EnabledWindowsOfThread(HWND except) {
  struct Search {
    HWND except;
    std::vector<HWND> found;
  } search{except, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        // Windows that are already disabled are left out, so the destructor does not enable
        // something another modal window had disabled.
        if (window != s->except && IsWindowVisible(window) && IsWindowEnabled(window)) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int LineHeight(HWND window, HFONT font) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return metrics.tmHeight;
}

// The size of `text` in `font`, wrapped at blanks to at most `most` pixels.
SIZE TextSize(HWND window, HFONT font, const std::string& text, int most) {
  const std::wstring wide = Wide(text);
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  RECT area{0, 0, most, 0};
  // DT_CALCRECT draws nothing and only adjusts the rectangle: narrower for short text, taller for
  // more lines, and wider than `most` when a single word does not fit. DT_NOPREFIX measures "&" as
  // a character, as the SS_NOPREFIX control draws it.
  DrawTextW(dc, wide.c_str(), int(wide.size()), &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  return {area.right - area.left, area.bottom - area.top};
}

// Centred over the owner, or on the screen's work area without one.
void PlaceWindow(HWND window, HWND owner, int clientWidth, int clientHeight) {
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT over;
  if (owner == nullptr || !GetWindowRect(owner, &over)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
  // With an owner from 100 to 900 and a width of 400, the left edge is 100 + (800 - 400) / 2 =
  // 300.
  SetWindowPos(window, nullptr, over.left + (over.right - over.left - width) / 2,
               over.top + (over.bottom - over.top - height) / 2, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

class Win32ProgressWindow : public TProgressWindow {
 public:
  Win32ProgressWindow(HWND owner, const std::string& caption, const std::string& text) {
    RegisterProgressClass();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Created without a size, since the layout needs the font and the text first. The window keeps
    // the address of state_, so the object must stay where it is; copying is deleted.
    window_ = CreateWindowExW(kExStyle, kProgressClass, Wide(caption).c_str(), kStyle, 0, 0, 0, 0, owner, nullptr,
                              instance, &state_);
    // Must come before the first Child call, which gives font_ to each control.
    font_ = win32::OwnerOrMessageFont(owner, ownsFont_);
    text_ = Child(L"STATIC", SS_LEFT | SS_NOPREFIX, kTextId);
    bar_ = Child(PROGRESS_CLASSW, 0, kBarId);
    percent_ = Child(L"STATIC", SS_RIGHT | SS_NOPREFIX, kPercentId);
    // With the id IDCANCEL, a click arrives as the same WM_COMMAND that IsDialogMessageW sends for
    // Escape.
    state_.cancel = Child(L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, IDCANCEL);
    SetWindowTextW(state_.cancel, L"Cancel");
    SendMessageW(bar_, PBM_SETRANGE32, 0, 100);
    SetText(text);
    Lay(owner, text);
    disabled_ = EnabledWindowsOfThread(window_);
    // Shown, and so activated, before the others are disabled, so that the activation has
    // somewhere to go.
    ShowWindow(window_, SW_SHOW);
    for (HWND other : disabled_) EnableWindow(other, FALSE);
    SetFocus(state_.cancel);
    UpdateWindow(window_);
  }

  // The other windows take input again before this one goes, so that the
  // system gives the activation back to the owner.
  ~Win32ProgressWindow() override {
    for (HWND other : disabled_)
      if (IsWindow(other)) EnableWindow(other, TRUE);
    DestroyWindow(window_);
    // Deleted last, when the controls that draw with it are gone.
    if (ownsFont_) DeleteObject(font_);
  }
  Win32ProgressWindow(const Win32ProgressWindow&) = delete;
  Win32ProgressWindow& operator=(const Win32ProgressWindow&) = delete;

  // A share not known shows a marquee bar, which only says that work goes on.
  void SetPosition(int percent) override {
    const bool unknown = percent < 0;
    const LONG style = GetWindowLongW(bar_, GWL_STYLE);
    // The style changes only when the kind of bar does, so repeated calls with an unknown share do
    // not restart the animation.
    if (unknown != ((style & PBS_MARQUEE) != 0)) {
      SetWindowLongW(bar_, GWL_STYLE, unknown ? style | PBS_MARQUEE : style & ~LONG(PBS_MARQUEE));
      SendMessageW(bar_, PBM_SETMARQUEE, unknown ? TRUE : FALSE, 0);
    }
    if (!unknown) SendMessageW(bar_, PBM_SETPOS, WPARAM(std::min(percent, 100)), 0);
    const std::string shown = unknown ? std::string() : std::to_string(std::min(percent, 100)) + "%";
    // Setting the same text again would only repaint the control and flicker.
    if (WindowText(percent_) != shown) SetWindowTextW(percent_, Wide(shown).c_str());
  }

  // Does not lay the window out again: the size stays the one the constructor's text gave.
  void SetText(const std::string& text) override {
    if (WindowText(text_) != text) SetWindowTextW(text_, Wide(text).c_str());
  }

  // The flag changes as the window's messages are handled, so the work must let the message loop
  // run between polls.
  bool CancelRequested() const override { return state_.cancelRequested; }

 private:
  HWND Child(const wchar_t* windowClass, DWORD style, int id) {
    // For a child window the menu argument carries the control's id.
    HWND child = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                                 reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, WPARAM(font_), FALSE);
    return child;
  }

  void Lay(HWND owner, const std::string& text) {
    const int margin = Scaled(kMargin);
    const SIZE needed = TextSize(text_, font_, text, Scaled(kMostWidth) - 2 * margin);
    // At 96 pixels per inch, a text 400 wide gives 400 + 24 = 424; one 100 wide gives 124, raised
    // to 360. The clamp also holds the window at 560 when one long word measures wider than the
    // limit.
    const int width = std::clamp(int(needed.cx) + 2 * margin, Scaled(kWidth), Scaled(kMostWidth));
    // At least one line high, even when the text is empty.
    const int textHeight = std::max<int>(needed.cy, LineHeight(text_, font_));
    const int barTop = margin + textHeight + Scaled(kGap);
    const int buttonTop = barTop + Scaled(kBarHeight) + Scaled(kMargin);
    // With a width of 360 the bar gets 360 - 24 - 36 - 8 = 292.
    const int percentWidth = Scaled(kPercentWidth), barWidth = width - 2 * margin - percentWidth - Scaled(kGap);
    MoveWindow(text_, margin, margin, width - 2 * margin, textHeight, FALSE);
    MoveWindow(bar_, margin, barTop, barWidth, Scaled(kBarHeight), FALSE);
    MoveWindow(percent_, width - margin - percentWidth, barTop + (Scaled(kBarHeight) - textHeight) / 2, percentWidth,
               textHeight, FALSE);
    MoveWindow(state_.cancel, (width - Scaled(kButtonWidth)) / 2, buttonTop, Scaled(kButtonWidth),
               Scaled(kButtonHeight), FALSE);
    PlaceWindow(window_, owner, width, buttonTop + Scaled(kButtonHeight) + margin);
  }

  ProgressState state_;
  HWND window_ = nullptr, text_ = nullptr, bar_ = nullptr, percent_ = nullptr;
  HFONT font_ = nullptr;
  bool ownsFont_ = false;
  std::vector<HWND> disabled_;
};

}  // namespace

std::unique_ptr<TProgressWindow> ShowWin32ProgressWindow(HWND owner, const std::string& caption,
                                                         const std::string& text) {
  return std::make_unique<Win32ProgressWindow>(owner, caption, text);
}

namespace win32 {

bool TakeProgressWindowKey(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || message.hwnd == nullptr) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  // The key's window is usually the button, hence the root. IsDialogMessageW also translates and
  // dispatches the keys it accepts, so a second dispatch would deliver them twice.
  return root != nullptr && IsProgressWindow(root) && IsDialogMessageW(root, &message);
}

}  // namespace win32
}  // namespace vcl
