#include "vcl/qt/QtProgressWindow.h"

#include <algorithm>

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "vcl/qt/QtHandles.h"

namespace vcl {
namespace {

// Device-independent pixels, as the form is laid out: the window is as wide
// as its first text needs between these, and wraps a longer one.
constexpr int kWidth = 360, kMostWidth = 560;

// Escape and the title bar's close button reach reject(): they ask to cancel
// like the Cancel button and leave the dialog up.
class ProgressDialog : public QDialog {
 public:
  ProgressDialog(QWidget* owner, const QString& caption, const QString& text) : QDialog(owner) {
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setText(text);
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setFormat(QStringLiteral("%p%"));  // the share done, beside the bar
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    const QMargins margins = layout->contentsMargins();
    const int needed = text_->fontMetrics().horizontalAdvance(text) + margins.left() + margins.right();
    setFixedWidth(std::clamp(needed, kWidth, kMostWidth));
  }

  void reject() override {
    cancelRequested_ = true;
    cancel_->setEnabled(false);
  }

  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool cancelRequested_ = false;
};

class QtProgressWindow : public TProgressWindow {
 public:
  QtProgressWindow(QWidget* owner, const std::string& caption, const std::string& text)
      : dialog_(new ProgressDialog(owner, FromUtf8(caption), FromUtf8(text))) {
    dialog_->show();
  }
  // The owner deletes the dialog if it goes first.
  ~QtProgressWindow() override { delete dialog_.data(); }
  QtProgressWindow(const QtProgressWindow&) = delete;
  QtProgressWindow& operator=(const QtProgressWindow&) = delete;

  void SetPosition(int percent) override {
    if (percent < 0) {
      dialog_->bar_->setRange(0, 0);  // Qt draws a busy bar for an empty range
      return;
    }
    dialog_->bar_->setRange(0, 100);
    dialog_->bar_->setValue(std::min(percent, 100));
  }

  void SetText(const std::string& text) override { dialog_->text_->setText(FromUtf8(text)); }

  bool CancelRequested() const override { return dialog_->cancelRequested_; }

 private:
  QPointer<ProgressDialog> dialog_;
};

}  // namespace

std::unique_ptr<TProgressWindow> ShowQtProgressWindow(QWidget* owner, const std::string& caption,
                                                      const std::string& text) {
  return std::make_unique<QtProgressWindow>(owner, caption, text);
}

}  // namespace vcl
