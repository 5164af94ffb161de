#include "StdCtrls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Application.h"
#include "KeyChars.h"

namespace vcl {
namespace {

QString FromText(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }
std::string ToText(const QString& text) { return text.toStdString(); }

// Offers the characters of each key press to the edit box's OnKeyPress and
// lets the press through only when the handler left them all unchanged.
class KeyPressFilter : public QObject {
 public:
  KeyPressFilter(TEdit* edit, QLineEdit* widget) : QObject(widget), edit_(edit), widget_(widget) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_ || event->type() != QEvent::KeyPress || !edit_->OnKeyPress) return false;
    std::string keys = KeyChars(*static_cast<QKeyEvent*>(event));
    if (keys.empty()) return false;
    std::string kept = edit_->PressKeys(keys);
    if (kept == keys) return false;
    widget_->insert(QString::fromLatin1(PrintableChars(kept)));
    return true;
  }

 private:
  TEdit* edit_;
  QLineEdit* widget_;
};

}  // namespace

TEdit::TEdit(TComponent* Owner) : TWinControl(Owner, new QLineEdit) {
  edit_ = static_cast<QLineEdit*>(Widget());
  keyFilter_ = new KeyPressFilter(this, edit_);
  edit_->installEventFilter(keyFilter_);
}

TEdit::~TEdit() {
  edit_->removeEventFilter(keyFilter_);
  delete keyFilter_;
}

std::string TEdit::GetText() const { return ToText(edit_->text()); }

void TEdit::SetText(const std::string& text) { edit_->setText(FromText(text)); }

std::string TEdit::PressKeys(const std::string& keys) {
  std::string kept;
  for (char key : keys) {
    char offered = key;
    bool handled = false;
    Dispatch(this, [&] {
      if (OnKeyPress) OnKeyPress(this, offered);
      handled = true;
    });
    if (handled && offered != 0) kept += offered;
  }
  return kept;
}

TButton::TButton(TComponent* Owner) : TWinControl(Owner, new QPushButton) {
  button_ = static_cast<QPushButton*>(Widget());
  QObject::connect(button_, &QPushButton::clicked, button_, [this] {
    Dispatch(this, [this] {
      if (OnClick) OnClick(this);
    });
  });
}

std::string TButton::GetCaption() const { return ToText(button_->text()); }

void TButton::SetCaption(const std::string& caption) { button_->setText(FromText(caption)); }

TCheckBox::TCheckBox(TComponent* Owner) : TWinControl(Owner, new QCheckBox) {
  box_ = static_cast<QCheckBox*>(Widget());
}

std::string TCheckBox::GetCaption() const { return ToText(box_->text()); }

void TCheckBox::SetCaption(const std::string& caption) { box_->setText(FromText(caption)); }

bool TCheckBox::GetChecked() const { return box_->isChecked(); }

void TCheckBox::SetChecked(const bool& checked) { box_->setChecked(checked); }

TGroupBox::TGroupBox(TComponent* Owner) : TWinControl(Owner, new QGroupBox) {
  box_ = static_cast<QGroupBox*>(Widget());
}

std::string TGroupBox::GetCaption() const { return ToText(box_->title()); }

void TGroupBox::SetCaption(const std::string& caption) { box_->setTitle(FromText(caption)); }

TComboBox::TComboBox(TComponent* Owner) : TWinControl(Owner, new QComboBox) {
  auto* box = static_cast<QComboBox*>(Widget());
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [this] {
    if (settingIndex_) return;
    Dispatch(this, [this] {
      if (OnChange) OnChange(this);
    });
  });
}

void TComboBox::AddItem(const std::string& item) {
  settingIndex_ = true;  // the first item added becomes current: no user change
  static_cast<QComboBox*>(Widget())->addItem(FromText(item));
  settingIndex_ = false;
}

int TComboBox::GetItemCount() const { return static_cast<QComboBox*>(Widget())->count(); }

int TComboBox::GetItemIndex() const { return static_cast<QComboBox*>(Widget())->currentIndex(); }

void TComboBox::SetItemIndex(const int& index) {
  settingIndex_ = true;
  static_cast<QComboBox*>(Widget())->setCurrentIndex(index);
  settingIndex_ = false;
}

TLabel::TLabel(TComponent* Owner) : TControl(Owner, new QLabel) {
  label_ = static_cast<QLabel*>(Widget());
  label_->setTextFormat(Qt::PlainText);
}

std::string TLabel::GetCaption() const { return ToText(label_->text()); }

void TLabel::SetCaption(const std::string& caption) {
  label_->setText(FromText(caption));
  label_->adjustSize();
}

}  // namespace vcl
