// The standard controls of a form: edit box, push button, check box, radio
// button, group box, drop-down list, label and a text to read (memo). Handlers run through Dispatch, so an exception in one never
// reaches the window system. An edit box offers each typed character to
// OnKeyPress, which may replace it or discard it by setting it to 0; a
// character the handler leaves alone is typed as it came, non-ASCII ones
// included. Texts are UTF-8.
#pragma once

#include <string>

#include "Controls.h"

namespace vcl {

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* Owner);
  ~TEdit() override;

  std::string GetText() const;
  void SetText(const std::string& text);
  TProperty<TEdit, std::string, &TEdit::GetText, &TEdit::SetText> Text{this};

  // Shown greyed in the box while it is empty (a placeholder).
  std::string GetTextHint() const;
  void SetTextHint(const std::string& hint);
  TProperty<TEdit, std::string, &TEdit::GetTextHint, &TEdit::SetTextHint> TextHint{this};

  TKeyPressEvent OnKeyPress;

  // Offers each character in `keys` to OnKeyPress; returns what is left of
  // them, in order, with discarded characters removed.
  std::string PressKeys(const std::string& keys);
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* Owner);

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TButton, std::string, &TButton::GetCaption, &TButton::SetCaption> Caption{this};

  // Escape anywhere on the button's form clicks it (VCL's Cancel).
  bool GetCancel() const { return cancel_; }
  void SetCancel(const bool& cancel);
  TProperty<TButton, bool, &TButton::GetCancel, &TButton::SetCancel> Cancel{this};

  TNotifyEvent OnClick;

  // Runs OnClick as a click on the button does.
  void Click();

 private:
  bool cancel_ = false;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* Owner);

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TCheckBox, std::string, &TCheckBox::GetCaption, &TCheckBox::SetCaption> Caption{this};

  bool GetChecked() const;
  void SetChecked(const bool& checked);
  TProperty<TCheckBox, bool, &TCheckBox::GetChecked, &TCheckBox::SetChecked> Checked{this};
};

// Radio buttons with the same parent exclude each other: checking one clears
// the others. OnClick follows a click by the user, not a change made by code.
class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* Owner);

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TRadioButton, std::string, &TRadioButton::GetCaption, &TRadioButton::SetCaption> Caption{this};

  bool GetChecked() const;
  void SetChecked(const bool& checked);
  TProperty<TRadioButton, bool, &TRadioButton::GetChecked, &TRadioButton::SetChecked> Checked{this};

  TNotifyEvent OnClick;

  // Runs OnClick as a click on the button does.
  void Click();
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* Owner);

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TGroupBox, std::string, &TGroupBox::GetCaption, &TGroupBox::SetCaption> Caption{this};

  bool IsTabStop() const override { return false; }
};

// A drop-down list to pick one of its items from (no typing). OnChange runs
// when the person picks another item, not when ItemIndex is set.
class TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* Owner);

  void AddItem(const std::string& item);
  int GetItemCount() const;
  // -1 when no item is chosen.
  int GetItemIndex() const;
  void SetItemIndex(const int& index);
  TProperty<TComboBox, int, &TComboBox::GetItemIndex, &TComboBox::SetItemIndex> ItemIndex{this};

  TNotifyEvent OnChange;

  // Runs OnChange as a pick from the list does.
  void Change();

 protected:
  void BoundsChanged() override;
};

// A label sizes itself to its caption; only its position matters. When its
// caption changes, all it covered before is drawn anew.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* Owner);

  std::string GetCaption() const;
  void SetCaption(const std::string& caption);
  TProperty<TLabel, std::string, &TLabel::GetCaption, &TLabel::SetCaption> Caption{this};

 protected:
  void BoundsChanged() override { SetCaption(GetCaption()); }
};

// A text of several lines to read, not to edit (VCL's TMemo with ReadOnly
// and WordWrap): it wraps at its width, scrolls up and down when it is taller
// than the control, and is a tab stop, so the keys can scroll it. Lines are
// separated by "\n".
class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* Owner);

  std::string GetText() const;
  void SetText(const std::string& text);
  TProperty<TMemo, std::string, &TMemo::GetText, &TMemo::SetText> Text{this};
};

}  // namespace vcl
