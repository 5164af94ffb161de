// The open and save dialogs of a form. The form sets Filter, Title, FileName,
// DefaultExt, InitialDir and adds Options before each run; Execute runs the dialog
// modally through the dialog host and, when the user confirms, FileName
// holds the chosen name and, unless Options hold ofNoChangeDir, the chosen
// file's folder is the current folder, against which relative names are
// resolved from then on (as the VCL's dialogs do, on every system).
#pragma once

#include <string>

#include "Classes.h"
#include "DialogSetup.h"

namespace vcl {

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* Owner) : TOpenDialog(Owner, TFileDialogKind::Open) {}

  std::string Filter;
  std::string Title;
  std::string FileName;
  std::string DefaultExt;
  std::string InitialDir;
  TOpenOptions Options;

  // True when the user confirmed a name; false (FileName unchanged) on cancel.
  bool Execute();

 protected:
  TOpenDialog(TComponent* Owner, TFileDialogKind kind) : TComponent(Owner), kind_(kind) {}

 private:
  TFileDialogKind kind_;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* Owner) : TOpenDialog(Owner, TFileDialogKind::Save) {}
};

}  // namespace vcl
