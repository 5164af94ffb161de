// The screen object: the program-wide mouse cursor. Setting crHourGlass shows
// the busy cursor over every window until crDefault is set again.
#pragma once

#include "Property.h"

namespace vcl {

enum TCursor : int { crDefault = 0, crHourGlass = -11 };

class TScreen {
 public:
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(const TCursor& cursor);

  TProperty<TScreen, TCursor, &TScreen::GetCursor, &TScreen::SetCursor> Cursor{this};

 private:
  TCursor cursor_ = crDefault;
};

extern TScreen* const Screen;

}  // namespace vcl
