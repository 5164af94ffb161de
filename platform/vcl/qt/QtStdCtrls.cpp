// The standard controls on Qt widgets: QLineEdit, QPushButton, QCheckBox,
// QRadioButton, QGroupBox, QComboBox, QLabel and a read-only QPlainTextEdit.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "KeyChars.h"
#include "vcl/Application.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtHandles.h"

namespace vcl {
namespace {

// The constructor of TEdit sets this name and its destructor looks the filter up by it, so both
// must use the same constant.
constexpr const char* kKeyFilterName = "vcl-key-press-filter";
constexpr const char* kEscapeActionName = "vcl-escape";

// Offers the characters of each key press to the edit box's OnKeyPress and
// lets the press through only when the handler left them all unchanged.
class KeyPressFilter : public QObject {
 public:
  KeyPressFilter(TEdit* edit, QLineEdit* widget) : QObject(widget), edit_(edit), widget_(widget) {
    setObjectName(kKeyFilterName);
  }

  // Returning false passes the event on to the line edit, and returning true ends it here. If the
  // handler turns "a" into "A", kept differs from keys, "A" is inserted by hand and the press is
  // swallowed; passing it on as well would also type the "a".
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The type test must come before the cast to QKeyEvent below. Without a handler the line edit
    // treats its keys natively.
    if (watched != widget_ || event->type() != QEvent::KeyPress || !edit_->OnKeyPress) return false;
    std::string keys = KeyChars(*static_cast<QKeyEvent*>(event));
    if (keys.empty()) return false;
    std::string kept = edit_->PressKeys(keys);
    if (kept == keys) return false;
    // The characters are single bytes, not UTF-8 as elsewhere here: byte 0xE9 becomes "é", while a
    // UTF-8 reading would reject it when it stands alone.
    widget_->insert(QString::fromLatin1(PrintableChars(kept)));
    return true;
  }

 private:
  TEdit* edit_;
  QLineEdit* widget_;
};

// The cast is unchecked, so W must be the widget class that the control's constructor gave to
// NewWidget, or a base of it.
template <class W>
W* As(const TControl* control) {
  return static_cast<W*>(QtWidget(control));
}

template <class W>
TWindowHandle NewWidget() {
  return HandleOf(new W);
}

}  // namespace

TEdit::TEdit(TComponent* Owner) : TWinControl(Owner, NewWidget<QLineEdit>()) {
  auto* edit = As<QLineEdit>(this);
  edit->installEventFilter(new KeyPressFilter(this, edit));
}

// The filter holds a plain pointer to this edit box, so it goes first; a later key press in the
// widget would otherwise reach a destroyed object.
TEdit::~TEdit() {
  auto* edit = As<QLineEdit>(this);
  QObject* filter = edit->findChild<QObject*>(kKeyFilterName, Qt::FindDirectChildrenOnly);
  edit->removeEventFilter(filter);
  delete filter;
}

std::string TEdit::GetText() const { return ToUtf8(As<QLineEdit>(this)->text()); }

// Text set in code raises no key event, so OnKeyPress does not see it.
void TEdit::SetText(const std::string& text) { As<QLineEdit>(this)->setText(FromUtf8(text)); }

std::string TEdit::GetTextHint() const { return ToUtf8(As<QLineEdit>(this)->placeholderText()); }

void TEdit::SetTextHint(const std::string& hint) { As<QLineEdit>(this)->setPlaceholderText(FromUtf8(hint)); }

// Enter on a focused button clicks it, as on a Windows dialog.
TButton::TButton(TComponent* Owner) : TWinControl(Owner, NewWidget<QPushButton>()) {
  auto* button = As<QPushButton>(this);
  // Outside a QDialog this is off by default, and only Space would click the focused button.
  button->setAutoDefault(true);
  QObject::connect(button, &QPushButton::clicked, button, [this] { Click(); });
}

// Escape reaches the button through a shortcut of its window.
void TButton::SetCancel(const bool& cancel) {
  cancel_ = cancel;
  auto* button = As<QPushButton>(this);
  QAction* escape = button->findChild<QAction*>(kEscapeActionName, Qt::FindDirectChildrenOnly);
  if (cancel && escape == nullptr) {
    escape = new QAction(button);
    escape->setObjectName(kEscapeActionName);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape works wherever the focus is in the button's window, not just on the button.
    escape->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(escape, &QAction::triggered, button, [this] { Click(); });
    // A shortcut is live only once its action is added to a widget; being the button's child is
    // not enough.
    button->addAction(escape);
  } else if (!cancel && escape != nullptr) {
    // Deleting the action also takes it off the button and ends the shortcut.
    delete escape;
  }
}

std::string TButton::GetCaption() const { return ToUtf8(As<QPushButton>(this)->text()); }

void TButton::SetCaption(const std::string& caption) { As<QPushButton>(this)->setText(FromUtf8(caption)); }

TCheckBox::TCheckBox(TComponent* Owner) : TWinControl(Owner, NewWidget<QCheckBox>()) {}

std::string TCheckBox::GetCaption() const { return ToUtf8(As<QCheckBox>(this)->text()); }

void TCheckBox::SetCaption(const std::string& caption) { As<QCheckBox>(this)->setText(FromUtf8(caption)); }

bool TCheckBox::GetChecked() const { return As<QCheckBox>(this)->isChecked(); }

void TCheckBox::SetChecked(const bool& checked) { As<QCheckBox>(this)->setChecked(checked); }

TRadioButton::TRadioButton(TComponent* Owner) : TWinControl(Owner, NewWidget<QRadioButton>()) {
  auto* button = As<QRadioButton>(this);
  // The signal is clicked, not toggled: SetChecked does not run Click, nor does losing the mark
  // because another button was chosen.
  QObject::connect(button, &QRadioButton::clicked, button, [this] { Click(); });
}

std::string TRadioButton::GetCaption() const { return ToUtf8(As<QRadioButton>(this)->text()); }

void TRadioButton::SetCaption(const std::string& caption) { As<QRadioButton>(this)->setText(FromUtf8(caption)); }

bool TRadioButton::GetChecked() const { return As<QRadioButton>(this)->isChecked(); }

// Among several radio buttons with one parent, Qt ignores false for the checked one; checking
// another clears it.
void TRadioButton::SetChecked(const bool& checked) { As<QRadioButton>(this)->setChecked(checked); }

TGroupBox::TGroupBox(TComponent* Owner) : TWinControl(Owner, NewWidget<QGroupBox>()) {}

std::string TGroupBox::GetCaption() const { return ToUtf8(As<QGroupBox>(this)->title()); }

void TGroupBox::SetCaption(const std::string& caption) { As<QGroupBox>(this)->setTitle(FromUtf8(caption)); }

// A pick from the list (mouse or keys) activates the box; setting the index
// in code does not.
TComboBox::TComboBox(TComponent* Owner) : TWinControl(Owner, NewWidget<QComboBox>()) {
  auto* box = As<QComboBox>(this);
  // Qt emits activated even when the user picks the item that is already current, so Change can
  // run without a new index.
  QObject::connect(box, &QComboBox::activated, box, [this] { Change(); });
}

// The first item added to an empty box becomes current, moving the index from -1 to 0 without a
// call to Change.
void TComboBox::AddItem(const std::string& item) { As<QComboBox>(this)->addItem(FromUtf8(item)); }

int TComboBox::GetItemCount() const { return As<QComboBox>(this)->count(); }

int TComboBox::GetItemIndex() const { return As<QComboBox>(this)->currentIndex(); }

void TComboBox::SetItemIndex(const int& index) { As<QComboBox>(this)->setCurrentIndex(index); }

void TComboBox::BoundsChanged() {}

TLabel::TLabel(TComponent* Owner) : TControl(Owner, NewWidget<QLabel>()) {
  // By default Qt guesses the format, and a caption such as "<b>x</b>" would show a bold x instead
  // of its literal text.
  As<QLabel>(this)->setTextFormat(Qt::PlainText);
}

std::string TLabel::GetCaption() const { return ToUtf8(As<QLabel>(this)->text()); }

void TLabel::SetCaption(const std::string& caption) {
  auto* label = As<QLabel>(this);
  label->setText(FromUtf8(caption));
  // This follows setText because the size comes from the new text; a longer caption would
  // otherwise be cut off at the old width.
  label->adjustSize();
}

// Tab moves on to the next control, as from any other.
TMemo::TMemo(TComponent* Owner) : TWinControl(Owner, NewWidget<QPlainTextEdit>()) {
  auto* memo = As<QPlainTextEdit>(this);
  memo->setReadOnly(true);
  memo->setTabChangesFocus(true);
  // Wrapping affects the display only; GetText returns no line breaks for it.
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

std::string TMemo::GetText() const { return ToUtf8(As<QPlainTextEdit>(this)->toPlainText()); }

void TMemo::SetText(const std::string& text) { As<QPlainTextEdit>(this)->setPlainText(FromUtf8(text)); }

}  // namespace vcl
