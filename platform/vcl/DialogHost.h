// The one place where the window meets the user in a modal way: message boxes
// and file dialogs. The application installs Qt's host; tests install their
// own to answer every box and dialog without a person.
#pragma once

#include <string>

#include "DialogSetup.h"

class QWidget;

namespace vcl {

// Message box flags and answers (only those the program uses).
constexpr int MB_OK = 0x00;        // an OK button, no icon
constexpr int MB_YESNO = 0x04;     // Yes and No buttons, for a question
constexpr int MB_ICONSTOP = 0x10;  // the stop sign, for escaped exceptions
constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class TDialogHost {
 public:
  virtual ~TDialogHost() = default;

  // Shows a modal box owned by `owner` (may be null); returns the button.
  virtual int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                         int flags) = 0;

  // Runs a modal file dialog; on confirmation stores the chosen name in
  // `chosen` and returns true. On cancel returns false and leaves `chosen`.
  virtual bool ExecuteFileDialog(QWidget* owner, const TFileDialogSetup& setup,
                                 std::string& chosen) = 0;
};

// The host in use: the one last installed, or Qt's.
TDialogHost& DialogHost();

// Installs `host` (not owned); null goes back to Qt's host.
void SetDialogHost(TDialogHost* host);

}  // namespace vcl
