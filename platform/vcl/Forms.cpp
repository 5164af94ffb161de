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

}  // namespace vcl
