// The one place where the window meets the user in a modal way: message boxes
// and file dialogs. The backend's host uses the toolkit's own boxes and
// dialogs; tests install their own to answer every box and dialog without a
// person. Texts are UTF-8; lines of a message are separated by CR LF.
#pragma once

#include <string>

#include "Controls.h"
#include "DialogSetup.h"

namespace vcl {

// Message box flags and answers (only those the program uses), with the
// values Windows gives them; where <windows.h> came first, its own macros
// stand for them.
#ifndef MB_OK
constexpr int MB_OK = 0x00;        // an OK button, no icon
constexpr int MB_YESNO = 0x04;     // Yes and No buttons, for a question
constexpr int MB_ICONSTOP = 0x10;  // the stop sign, for escaped exceptions
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
#endif

class TDialogHost {
 public:
  virtual ~TDialogHost() = default;

  // Shows a modal box owned by `owner` (may be null); returns the button.
  virtual int MessageBox(TWindowHandle owner, const std::string& text, const std::string& caption,
                         int flags) = 0;

  // Runs a modal file dialog; on confirmation stores the chosen name in
  // `chosen` and returns true. On cancel returns false and leaves `chosen`.
  virtual bool ExecuteFileDialog(TWindowHandle owner, const TFileDialogSetup& setup,
                                 std::string& chosen) = 0;
};

// The host in use: the one last installed, or the backend's.
TDialogHost& DialogHost();

// Installs `host` (not owned); null goes back to the backend's host.
void SetDialogHost(TDialogHost* host);

}  // namespace vcl
