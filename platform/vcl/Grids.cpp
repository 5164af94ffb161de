// The parts of the virtual grid that are the same on every backend.
#include "Grids.h"

#include "Application.h"

namespace vcl {

void TVirtualGrid::ColumnClick(int column) {
  Dispatch(this, [this, column] {
    if (OnColumnClick) OnColumnClick(this, column);
  });
}

}  // namespace vcl
