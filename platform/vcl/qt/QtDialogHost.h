// The real host: QMessageBox (an OK button, no icon unless asked) and
// QFileDialog, with the VCL settings translated to Qt's.
#pragma once

#include "vcl/DialogHost.h"

namespace vcl {

class TQtDialogHost : public TDialogHost {
 public:
  int MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                 int flags) override;
  bool ExecuteFileDialog(TWindowHandle owner, const TFileDialogSetup& setup,
                         std::string& chosen) override;
};

}  // namespace vcl
