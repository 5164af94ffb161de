// The standard controls on Win32's own window classes: EDIT, BUTTON (push
// button, check box, radio button, group box), COMBOBOX and STATIC; a memo is
// a read-only EDIT of several lines.
#include "vcl/win32/Win32Handles.h"

#include <commctrl.h>

#include "Win32Internal.h"
#include "vcl/StdCtrls.h"

namespace vcl {
namespace {

constexpr UINT_PTR kKeyPressSubclass = 1;

// The character a typed UTF-16 unit is offered as: itself when ASCII, "?"
// otherwise (the handler sees a character it can reject but not confuse with
// a digit or a control key).
char Offered(WPARAM unit) { return unit < 128 ? char(unit) : '?'; }

// Offers each typed character to the edit box's OnKeyPress: one the handler
// leaves alone is typed as it came, one it replaces is typed as replaced, one
// it discards is not typed.
LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* edit = reinterpret_cast<TEdit*>(data);
  if (message != WM_CHAR || !edit->OnKeyPress) return DefSubclassProc(window, message, wParam, lParam);
  std::string offered(1, Offered(wParam));
  std::string kept = edit->PressKeys(offered);
  if (kept == offered) return DefSubclassProc(window, message, wParam, lParam);
  for (char key : kept) DefSubclassProc(window, WM_CHAR, WPARAM(static_cast<unsigned char>(key)), lParam);
  return 0;
}

}  // namespace

TEdit::TEdit(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE))) {
  SetWindowSubclass(Hwnd(this), EditProc, kKeyPressSubclass, reinterpret_cast<DWORD_PTR>(this));
}

TEdit::~TEdit() { RemoveWindowSubclass(Hwnd(this), EditProc, kKeyPressSubclass); }

std::string TEdit::GetText() const { return WindowText(Hwnd(this)); }

// The caret goes to the end of the new text, so that what is typed next
// follows it (as on the other backend; the system itself puts it first).
void TEdit::SetText(const std::string& text) {
  SetWindowTextW(Hwnd(this), Wide(text).c_str());
  const int end = GetWindowTextLengthW(Hwnd(this));
  SendMessageW(Hwnd(this), EM_SETSEL, WPARAM(end), LPARAM(end));
}

std::string TEdit::GetTextHint() const {
  wchar_t hint[256] = L"";
  SendMessageW(Hwnd(this), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(hint), 256);
  return Utf8(hint, wcslen(hint));
}

// Shown also while the box has the focus, as on the other backend.
void TEdit::SetTextHint(const std::string& hint) {
  SendMessageW(Hwnd(this), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(Wide(hint).c_str()));
}

TButton::TButton(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON))) {}

// The form's dialog keys look for it (Win32Native.cpp).
void TButton::SetCancel(const bool& cancel) { cancel_ = cancel; }

std::string TButton::GetCaption() const { return WindowText(Hwnd(this)); }

void TButton::SetCaption(const std::string& caption) { SetWindowTextW(Hwnd(this), Wide(caption).c_str()); }

TCheckBox::TCheckBox(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX))) {}

std::string TCheckBox::GetCaption() const { return WindowText(Hwnd(this)); }

void TCheckBox::SetCaption(const std::string& caption) { SetWindowTextW(Hwnd(this), Wide(caption).c_str()); }

bool TCheckBox::GetChecked() const { return SendMessageW(Hwnd(this), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(const bool& checked) {
  SendMessageW(Hwnd(this), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// An automatic radio button: Windows clears the others of its group (the
// buttons that share its parent) when it is clicked; code that checks one
// clears the others itself, as the VCL does.
TRadioButton::TRadioButton(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(L"BUTTON", WS_TABSTOP | BS_AUTORADIOBUTTON))) {}

std::string TRadioButton::GetCaption() const { return WindowText(Hwnd(this)); }

void TRadioButton::SetCaption(const std::string& caption) { SetWindowTextW(Hwnd(this), Wide(caption).c_str()); }

bool TRadioButton::GetChecked() const { return SendMessageW(Hwnd(this), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TRadioButton::SetChecked(const bool& checked) {
  SendMessageW(Hwnd(this), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!checked) return;
  for (HWND sibling = GetWindow(::GetParent(Hwnd(this)), GW_CHILD); sibling != nullptr;
       sibling = GetWindow(sibling, GW_HWNDNEXT))
    if (sibling != Hwnd(this) && dynamic_cast<TRadioButton*>(TControl::FromHandle(HandleOf(sibling))) != nullptr)
      SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
}

// A group box holds its controls: their notifications go on to the form.
TGroupBox::TGroupBox(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN))) {
  win32::ForwardNotifications(Hwnd(this));
}

std::string TGroupBox::GetCaption() const { return WindowText(Hwnd(this)); }

void TGroupBox::SetCaption(const std::string& caption) { SetWindowTextW(Hwnd(this), Wide(caption).c_str()); }

// A pick from the list sends CBN_SELCHANGE to the form (Win32Forms.cpp);
// CB_SETCURSEL from code sends nothing.
TComboBox::TComboBox(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST))) {}

void TComboBox::AddItem(const std::string& item) {
  SendMessageW(Hwnd(this), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  if (GetItemIndex() < 0) SetItemIndex(0);  // as the first item shows on the other backend
}

int TComboBox::GetItemCount() const { return int(SendMessageW(Hwnd(this), CB_GETCOUNT, 0, 0)); }

int TComboBox::GetItemIndex() const { return int(SendMessageW(Hwnd(this), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(const int& index) { SendMessageW(Hwnd(this), CB_SETCURSEL, WPARAM(index), 0); }

// The height given is that of the closed box; the window also holds the
// dropped-down list, room for eight items.
void TComboBox::BoundsChanged() {
  const TRect bounds = BoundsRect();
  const int item = int(SendMessageW(Hwnd(this), CB_GETITEMHEIGHT, 0, 0));
  SetWindowPos(Hwnd(this), nullptr, 0, 0, Scaled(bounds.Width), Scaled(bounds.Height) + 8 * item + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TLabel::TLabel(TComponent* Owner) : TControl(Owner, HandleOf(win32::NewControl(L"STATIC", SS_LEFT | SS_NOPREFIX))) {}

std::string TLabel::GetCaption() const { return WindowText(Hwnd(this)); }

// A static control draws only its new text; where the old one reached
// beyond it, the parent must draw again.
void TLabel::SetCaption(const std::string& caption) {
  HWND label = Hwnd(this);
  RECT before;
  GetWindowRect(label, &before);
  MapWindowPoints(HWND_DESKTOP, ::GetParent(label), reinterpret_cast<POINT*>(&before), 2);
  SetWindowTextW(label, Wide(caption).c_str());
  win32::FitToText(label);
  InvalidateRect(::GetParent(label), &before, TRUE);
  InvalidateRect(label, nullptr, TRUE);
}

// Without ES_AUTOHSCROLL the lines wrap at the control's width.
TMemo::TMemo(TComponent* Owner)
    : TWinControl(Owner, HandleOf(win32::NewControl(L"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                                                  ES_AUTOVSCROLL,
                                                    WS_EX_CLIENTEDGE))) {}

// The control ends its lines in CR LF.
std::string TMemo::GetText() const {
  std::string text = WindowText(Hwnd(this)), lines;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  return lines;
}

void TMemo::SetText(const std::string& text) {
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  SetWindowTextW(Hwnd(this), Wide(lines).c_str());
}

}  // namespace vcl
