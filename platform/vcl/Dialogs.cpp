#include "Dialogs.h"

#include <QWidget>

#include "Controls.h"
#include "DialogHost.h"

namespace vcl {
namespace {

QWidget* OwnerWindow(TComponent* owner) {
  auto* control = dynamic_cast<TControl*>(owner);
  return control != nullptr ? control->Widget()->window() : nullptr;
}

}  // namespace

bool TOpenDialog::Execute() {
  TFileDialogSetup setup{kind_, Filter, Title, FileName, DefaultExt, Options};
  std::string chosen;
  if (!DialogHost().ExecuteFileDialog(OwnerWindow(GetOwner()), setup, chosen)) return false;
  FileName = chosen;
  return true;
}

}  // namespace vcl
