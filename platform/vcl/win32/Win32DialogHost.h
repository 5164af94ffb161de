// The real host on Win32: a message box of its own with MessageBoxW's buttons
// and answers for the flags as given (an OK button, no icon for flags 0;
// Win32MessageBox.h), the common file dialogs GetOpenFileNameW and
// GetSaveFileNameW, with the VCL settings translated to theirs, and a progress
// window of its own (Win32ProgressWindow.h).
#pragma once

#include "vcl/win32/Win32Handles.h"

#include <string>
#include <vector>

#include "vcl/DialogHost.h"

namespace vcl {

// What a file dialog is opened with, in the dialogs' own terms.
struct TWin32FileDialog {
  std::wstring filter;      // pairs of NUL-ended texts, one more NUL at the end
  std::wstring title;
  std::wstring defaultExt;  // without "*." ; empty: none
  std::wstring initialDir;  // empty: the dialog's own choice
  DWORD flags = 0;
  std::vector<wchar_t> file;  // the name shown at start, room for the chosen one
};

TWin32FileDialog Win32FileDialog(const TFileDialogSetup& setup);

class TWin32DialogHost : public TDialogHost {
 public:
  int MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption, int flags) override;
  bool ExecuteFileDialog(TWindowHandle owner, const TFileDialogSetup& setup, std::string& chosen) override;
  std::unique_ptr<TProgressWindow> ShowProgress(TWindowHandle owner, const std::string& caption,
                                                const std::string& text) override;
};

}  // namespace vcl
