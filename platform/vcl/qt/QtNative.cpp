// The window-system operations the shared part of the layer asks of Qt.
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "QtDialogHost.h"
#include "vcl/Forms.h"
#include "vcl/Native.h"
#include "vcl/qt/QtHandles.h"

namespace vcl::native {

void SetParent(TWindowHandle child, TWindowHandle parent) {
  QtWidget(child)->setParent(QtWidget(parent));
  // Qt hides a widget whenever its parent changes, so without this the control would stay
  // invisible in its new parent.
  QtWidget(child)->show();
}

void SetBounds(TWindowHandle window, const TRect& bounds) {
  QtWidget(window)->setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

// Also false while a parent is disabled, whatever the widget's own setting.
bool IsEnabled(TWindowHandle window) { return QtWidget(window)->isEnabled(); }

void SetEnabled(TWindowHandle window, bool enabled) { QtWidget(window)->setEnabled(enabled); }

void SetFocus(TWindowHandle window) { QtWidget(window)->setFocus(Qt::OtherFocusReason); }

void SetName(TWindowHandle window, const std::string& name) { QtWidget(window)->setObjectName(FromUtf8(name)); }

void SetTabChain(TForm&, const std::vector<TWinControl*>& stops) {
  // Each call links one pair, so stops A, B, C give A-B, then B-C; fewer than two stops change
  // nothing.
  for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(QtWidget(stops[i - 1]), QtWidget(stops[i]));
}

void ShowBusyCursor(bool busy) {
  if (busy) {
    // Qt stacks override cursors, so each busy call needs its own matching call with false.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Lets pending events run before the caller's work; clicks and keys wait, so they cannot start
    // another action here.
    QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

TDialogHost& DialogHost() {
  static TQtDialogHost host;
  return host;
}

}  // namespace vcl::native
