// The parts of a form that are the same on every backend.
#include "Forms.h"

#include "Native.h"

namespace vcl {

std::vector<TWinControl*> TForm::TabChain() const {
  std::vector<TWinControl*> stops;
  CollectTabStops(stops);
  return stops;
}

void TForm::TabOrderChanged() { native::SetTabChain(*this, TabChain()); }

void TForm::ClientAreaResized(int width, int height) {
  if (clientWidth_ < 0) {  // the size the controls were placed for
    clientWidth_ = width;
    clientHeight_ = height;
    return;
  }
  const int dw = width - clientWidth_, dh = height - clientHeight_;
  clientWidth_ = width;
  clientHeight_ = height;
  ClientResized(dw, dh);
}

}  // namespace vcl
