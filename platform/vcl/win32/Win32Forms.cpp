// A form on Win32: a top-level window of its own class with a single-line
// border, no maximize box, the button-face background and the program's icon.
// Its client area is the parent of its controls; the sizes given at 96
// pixels per inch are scaled to the screen's density.
#include "vcl/win32/Win32Handles.h"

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
  bool shown = false;
};

namespace {

constexpr wchar_t kFormClass[] = L"IcdConvertForm";
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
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

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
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

// A check box needs room for its box, a gap and its text; a push button for
// its text and a small margin.
bool CaptionsFit(const TWinControl& parent) {
  for (TControl* child : parent.Children()) {
    HWND window = Hwnd(child);
    RECT bounds = BoundsInParent(window);
    int width = bounds.right - bounds.left;
    if (dynamic_cast<TLabel*>(child) != nullptr) {
      RECT text = bounds;
      text.right = text.left + TextExtent(window).cx;
      for (TControl* sibling : parent.Children())
        if (dynamic_cast<TLabel*>(sibling) == nullptr && Overlaps(BoundsInParent(Hwnd(sibling)), text)) return false;
    } else if (dynamic_cast<TCheckBox*>(child) != nullptr) {
      if (GetSystemMetrics(SM_CXMENUCHECK) + Scaled(4) + TextExtent(window).cx > width) return false;
    } else if (dynamic_cast<TButton*>(child) != nullptr) {
      if (TextExtent(window).cx + Scaled(8) > width) return false;
    }
    if (auto* container = dynamic_cast<TWinControl*>(child); container != nullptr && !CaptionsFit(*container))
      return false;
  }
  return true;
}

}  // namespace

namespace win32 {

void KeepClientSize(TForm& form) { FitClientArea(form.Peer()); }

HFONT FontOf(HWND window) {
  TForm* form = FormOf(window);
  return form != nullptr ? form->Peer().font : nullptr;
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
}

std::string TForm::GetCaption() const { return WindowText(peer_->window); }

void TForm::SetCaption(const std::string& caption) { SetWindowTextW(peer_->window, Wide(caption).c_str()); }

void TForm::SetClientSize(int width, int height) {
  peer_->clientWidth = width;
  peer_->clientHeight = height;
  FitClientArea(*peer_);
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
  ResizeLabels(*this);
  if (old != nullptr) DeleteObject(old);
}

void TForm::FitFontToCaptions(int minPixels) {
  if (peer_->font == nullptr) return;
  LOGFONTW font;
  GetObjectW(peer_->font, sizeof font, &font);
  while (!CaptionsFit(*this) && peer_->fontPixels > minPixels)
    SetFont(Utf8(font.lfFaceName, wcslen(font.lfFaceName)), peer_->fontPixels - 1);
}

TWindowHandle TForm::ClientHandle() const { return Handle(); }

void TForm::Show() {
  FitClientArea(*peer_);
  if (!peer_->shown) CenterOnScreen(peer_->window);
  peer_->shown = true;
  ShowWindow(peer_->window, SW_SHOW);
  SetForegroundWindow(peer_->window);
  std::vector<TWinControl*> stops = TabChain();
  HWND focus = GetFocus();
  bool focusOnForm = focus != nullptr && (focus == peer_->window || IsChild(peer_->window, focus));
  if ((!focusOnForm || focus == peer_->window) && !stops.empty()) SetFocus(Hwnd(stops.front()));
}

void TForm::Close() { SendMessageW(peer_->window, WM_CLOSE, 0, 0); }

bool TForm::GetVisible() const { return IsWindowVisible(peer_->window) != FALSE; }

}  // namespace vcl
