#include "Screen.h"

#include <QCursor>
#include <QGuiApplication>

namespace vcl {
namespace {

TScreen theScreen;

}  // namespace

TScreen* const Screen = &theScreen;

void TScreen::SetCursor(const TCursor& cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  if (cursor == crHourGlass) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QGuiApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

}  // namespace vcl
