#include "Forms.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

#include "Application.h"

namespace vcl {
namespace {

constexpr Qt::WindowFlags kSingleBorderFlags = Qt::Window | Qt::CustomizeWindowHint |
                                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowMinimizeButtonHint |
                                               Qt::WindowCloseButtonHint;

QMainWindow* NewWindow() {
  auto* window = new QMainWindow(nullptr, kSingleBorderFlags);
  auto* client = new QWidget(window);
  window->setCentralWidget(client);
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  return window;
}

bool LabelFits(const QLabel* label) {
  QRect area(label->pos(), label->sizeHint());
  for (const QObject* object : label->parentWidget()->children()) {
    auto* sibling = qobject_cast<const QWidget*>(object);
    if (sibling != nullptr && sibling != label && qobject_cast<const QLabel*>(sibling) == nullptr &&
        sibling->geometry().intersects(area))
      return false;
  }
  return true;
}

// A check box needs room for its box and text; a push button for its text
// and a small margin (its size hint has a style minimum width, not a need).
bool ButtonFits(const QAbstractButton* button) {
  constexpr int kPushButtonMargin = 8;
  int needed = qobject_cast<const QCheckBox*>(button) != nullptr
                   ? button->sizeHint().width()
                   : button->fontMetrics().horizontalAdvance(button->text()) + kPushButtonMargin;
  return needed <= button->width();
}

bool CaptionsFit(const QWidget* window) {
  for (const QLabel* label : window->findChildren<QLabel*>())
    if (label->isVisibleTo(window) && !LabelFits(label)) return false;
  for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisibleTo(window) && !ButtonFits(button)) return false;
  return true;
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace

TForm::TForm(TComponent* Owner) : TWinControl(Owner, NewWindow()) {
  window_ = static_cast<QMainWindow*>(Widget());
  if (dynamic_cast<TForm*>(Owner) != nullptr) window_->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm() {
  if (Application->MainForm == this) Application->MainForm = nullptr;
  DestroyComponents();
  delete window_;
}

std::string TForm::GetCaption() const { return window_->windowTitle().toStdString(); }

void TForm::SetCaption(const std::string& caption) {
  window_->setWindowTitle(QString::fromStdString(caption));
}

void TForm::SetClientSize(int width, int height) {
  ClientWidget()->setFixedSize(width, height);
  window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm::SetFont(const std::string& family, int pixels) {
  QString name = QString::fromStdString(family);
  QFont font = QFontDatabase::families().contains(name) ? QFont(name)
                                                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(pixels);
  window_->setFont(font);
}

void TForm::FitFontToCaptions(int minPixels) {
  QFont font = window_->font();
  while (!CaptionsFit(window_) && font.pixelSize() > minPixels) {
    font.setPixelSize(font.pixelSize() - 1);
    window_->setFont(font);
  }
  for (QLabel* label : window_->findChildren<QLabel*>()) label->adjustSize();
}

QWidget* TForm::ClientWidget() const { return window_->centralWidget(); }

QMenuBar* TForm::MenuBar() const { return window_->menuBar(); }

void TForm::Show() {
  window_->layout()->activate();
  window_->adjustSize();
  if (!shown_) CenterOnScreen(window_);
  shown_ = true;
  window_->show();
  std::vector<QWidget*> stops;
  CollectTabStops(stops);
  if (window_->focusWidget() == nullptr && !stops.empty()) stops.front()->setFocus();
}

void TForm::Close() { window_->close(); }

bool TForm::GetVisible() const { return window_->isVisible(); }

void TForm::TabOrderChanged() {
  std::vector<QWidget*> stops;
  CollectTabStops(stops);
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

}  // namespace vcl
