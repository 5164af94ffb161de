// A form on Qt: a QMainWindow whose central widget is the client area. A
// fixed form fixes that widget's size; a sizeable one gives it a minimum and
// tells the form each new size, so that the controls follow their anchors.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>

#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/qt/QtHandles.h"

namespace vcl {

struct TFormPeer {
  QMainWindow* window;
  bool shown = false;
  QSize client{-1, -1};  // the client size asked for, at 96 pixels per inch
};

namespace {

constexpr Qt::WindowFlags kSingleBorderFlags = Qt::Window | Qt::CustomizeWindowHint |
                                               Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowMinimizeButtonHint |
                                               Qt::WindowCloseButtonHint;

TWindowHandle NewWindow() {
  auto* window = new QMainWindow(nullptr, kSingleBorderFlags);
  auto* client = new QWidget(window);
  window->setCentralWidget(client);
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  return HandleOf(window);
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

bool CaptionFits(const QWidget* caption) {
  if (auto* label = qobject_cast<const QLabel*>(caption)) return LabelFits(label);
  if (auto* button = qobject_cast<const QAbstractButton*>(caption)) return ButtonFits(button);
  return true;
}

// What a window manager adds around a client area: the frame and the title
// bar, at 96 dpi (the window learns its real frame only once shown).
constexpr int kFrameRoom = 16, kTitleRoom = 40;

// Tells the form each new size of its client area.
class ResizeWatcher : public QObject {
 public:
  ResizeWatcher(TForm* form, QWidget* client) : QObject(client), form_(form) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      const QSize size = static_cast<QResizeEvent*>(event)->size();
      form_->ClientAreaResized(size.width(), size.height());
    }
    return false;
  }

 private:
  TForm* form_;
};

QScreen* ScreenOf(QWidget* window) {
  return window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

void CenterOnScreen(QWidget* window) {
  QScreen* screen = ScreenOf(window);
  if (screen == nullptr) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace

TForm::TForm(TComponent* Owner) : TWinControl(Owner, NewWindow()), peer_(std::make_unique<TFormPeer>()) {
  peer_->window = static_cast<QMainWindow*>(QtWidget(Handle()));
  if (dynamic_cast<TForm*>(Owner) != nullptr) peer_->window->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm() {
  if (Application->MainForm == this) Application->MainForm = nullptr;
  DestroyComponents();
  delete peer_->window;
}

std::string TForm::GetCaption() const { return ToUtf8(peer_->window->windowTitle()); }

void TForm::SetCaption(const std::string& caption) { peer_->window->setWindowTitle(FromUtf8(caption)); }

void TForm::SetClientSize(int width, int height) {
  peer_->client = QSize(width, height);
  clientWidth_ = width;
  clientHeight_ = height;
  if (sizeable_) return;  // sized when shown
  QtWidget(ClientHandle())->setFixedSize(width, height);
  peer_->window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TForm::SetSizeable(int minWidth, int minHeight) {
  sizeable_ = true;
  QMainWindow* window = peer_->window;
  window->setWindowFlags(window->windowFlags() | Qt::WindowMaximizeButtonHint);
  QWidget* client = QtWidget(ClientHandle());
  client->setMinimumSize(minWidth, minHeight);
  client->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  client->installEventFilter(new ResizeWatcher(this, client));
}

void TForm::SetFont(const std::string& family, int pixels) {
  QString name = FromUtf8(family);
  QFont font = QFontDatabase::families().contains(name) ? QFont(name)
                                                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(pixels);
  peer_->window->setFont(font);
}

void TForm::FitFontToCaptions(int minPixels) {
  QMainWindow* window = peer_->window;
  std::vector<QWidget*> captions;
  for (QWidget* widget : window->findChildren<QWidget*>())
    if (qobject_cast<QLabel*>(widget) != nullptr || qobject_cast<QAbstractButton*>(widget) != nullptr ||
        qobject_cast<QComboBox*>(widget) != nullptr)
      captions.push_back(widget);
  const auto allFit = [&] {
    for (QWidget* caption : captions) {
      if (auto* label = qobject_cast<QLabel*>(caption)) label->adjustSize();
      if (caption->isVisibleTo(window) && !CaptionFits(caption)) return false;
    }
    return true;
  };
  QFont font = window->font();
  while (!allFit() && font.pixelSize() > minPixels) {
    font.setPixelSize(font.pixelSize() - 1);
    for (QWidget* caption : captions) caption->setFont(font);
  }
}

TWindowHandle TForm::ClientHandle() const { return HandleOf(peer_->window->centralWidget()); }

// The first time, a sizeable form takes the client size asked for, as far
// as the screen's work area allows.
void TForm::Show() {
  QMainWindow* window = peer_->window;
  window->layout()->activate();
  if (!sizeable_) {
    window->adjustSize();
  } else if (!peer_->shown) {
    const QWidget* menu = window->menuWidget();
    const int menuHeight = menu != nullptr ? menu->sizeHint().height() : 0;
    QSize size = peer_->client.isValid() ? peer_->client + QSize(0, menuHeight) : window->sizeHint();
    if (QScreen* screen = ScreenOf(window))
      size = size.boundedTo(screen->availableGeometry().size() - QSize(kFrameRoom, kTitleRoom));
    window->resize(size.expandedTo(window->minimumSizeHint()));
  }
  if (!peer_->shown) CenterOnScreen(window);
  peer_->shown = true;
  window->show();
  std::vector<TWinControl*> stops = TabChain();
  if (window->focusWidget() == nullptr && !stops.empty()) QtWidget(stops.front())->setFocus();
}

void TForm::Close() { peer_->window->close(); }

bool TForm::GetVisible() const { return peer_->window->isVisible(); }

}  // namespace vcl
