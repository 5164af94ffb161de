/*
 * Holds the one screen object and passes each change of cursor to the backend.
 */
#include "Screen.h"

#include "Native.h"

namespace vcl {
namespace {

TScreen theScreen;

}  // namespace

TScreen* const Screen = &theScreen;

void TScreen::SetCursor(const TCursor& cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  native::ShowBusyCursor(cursor == crHourGlass);
}

}  // namespace vcl
