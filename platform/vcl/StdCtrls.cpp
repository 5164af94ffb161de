// The parts of the standard controls that are the same on every backend.
#include "StdCtrls.h"

#include "Application.h"

namespace vcl {

std::string TEdit::PressKeys(const std::string& keys) {
  std::string kept;
  for (char key : keys) {
    char offered = key;
    bool handled = false;
    Dispatch(this, [&] {
      if (OnKeyPress) OnKeyPress(this, offered);
      handled = true;
    });
    if (handled && offered != 0) kept += offered;
  }
  return kept;
}

void TButton::Click() {
  Dispatch(this, [this] {
    if (OnClick) OnClick(this);
  });
}

void TRadioButton::Click() {
  Dispatch(this, [this] {
    if (OnClick) OnClick(this);
  });
}

void TComboBox::Change() {
  Dispatch(this, [this] {
    if (OnChange) OnChange(this);
  });
}

}  // namespace vcl
