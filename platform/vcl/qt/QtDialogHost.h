// The real host: QMessageBox (an OK button, no icon unless asked; the text
// wrapped at blanks to the box's width, never inside a word, selectable, and
// copied whole by Ctrl+C when nothing is selected; the box wide enough for its
// caption), QFileDialog with the VCL settings translated to Qt's (starting in
// the folder asked for), and Qt's progress window.
#pragma once

#include "vcl/DialogHost.h"

namespace vcl {

class TQtDialogHost : public TDialogHost {
 public:
  int MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                 int flags) override;
  bool ExecuteFileDialog(TWindowHandle owner, const TFileDialogSetup& setup,
                         std::string& chosen) override;
  std::unique_ptr<TProgressWindow> ShowProgress(TWindowHandle owner, const std::string& caption,
                                                const std::string& text) override;
};

}  // namespace vcl
