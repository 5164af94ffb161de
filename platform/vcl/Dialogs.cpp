#include "Dialogs.h"

#include "DialogHost.h"
#include "Forms.h"
#include "OsPath.h"
#include "OsReplace.h"

namespace vcl {
namespace {

// The window a dialog of `owner` belongs to: the form the owner is on.
TWindowHandle OwnerWindow(TComponent* owner) {
  auto* control = dynamic_cast<TControl*>(owner);
  TForm* form = control != nullptr ? control->ParentForm() : nullptr;
  return form != nullptr ? form->Handle() : nullptr;
}

}  // namespace

bool TOpenDialog::Execute() {
  TFileDialogSetup setup{kind_, Filter, Title, FileName, DefaultExt, Options, InitialDir};
  std::string chosen;
  if (!DialogHost().ExecuteFileDialog(OwnerWindow(GetOwner()), setup, chosen)) return false;
  FileName = chosen;
  std::string full;
  if (!Options.Contains(ofNoChangeDir) && os::FullPathName(chosen.c_str(), full))
    os::SetCurrentFolder(os::FolderOf(full).c_str());  // a folder that is gone keeps the current one
  return true;
}

}  // namespace vcl
