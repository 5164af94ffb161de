// The one place where the window meets the user in a modal way: message
// boxes, file dialogs and progress windows. The backend's host uses the
// toolkit's own boxes and dialogs; tests install their own to answer every box
// and dialog without a person. Texts are UTF-8; lines of a message are
// separated by CR LF. A message box shows its text in full, wrapped, and is
// wide enough for its caption where the toolkit leaves that to the program.
#pragma once

#include <memory>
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

// A progress window for a long task: a caption, a line of text, a bar and a
// Cancel button. It is modal: while it is up the program's other windows keep
// painting (when the task lets the application process its messages) but take
// no keys or clicks. Destroying it closes it.
class TProgressWindow {
 public:
  virtual ~TProgressWindow() = default;
  // The share of the task done, 0 to 100; a negative value when the share is
  // not known (the bar then only shows that work goes on).
  virtual void SetPosition(int percent) = 0;
  virtual void SetText(const std::string& text) = 0;
  // True once the user asked to cancel (the Cancel button, Escape or the
  // window's close button). The window stays up, Cancel no longer enabled,
  // until the task has stopped and destroys it.
  virtual bool CancelRequested() const = 0;
};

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

  // Shows a progress window owned by `owner` (may be null) and returns at
  // once. A host that has no progress window returns null: the caller then
  // waits for its task without one, as a task on the window's thread would.
  virtual std::unique_ptr<TProgressWindow> ShowProgress(TWindowHandle /*owner*/, const std::string& /*caption*/,
                                                        const std::string& /*text*/) {
    return nullptr;
  }
};

// The host in use: the one last installed, or the backend's.
TDialogHost& DialogHost();

// Installs `host` (not owned); null goes back to the backend's host.
void SetDialogHost(TDialogHost* host);

}  // namespace vcl
