// The one place where the window meets the user in a modal way: message boxes,
// file dialogs and progress windows. The application installs Qt's host; tests
// install their own to answer every box and dialog without a person.
#pragma once

#include <memory>
#include <string>

#include "DialogSetup.h"

class QWidget;

namespace vcl {

// Message box flags and answers (only those the program uses).
constexpr int MB_OK = 0x00;        // an OK button, no icon
constexpr int MB_ICONSTOP = 0x10;  // the stop sign, for escaped exceptions
constexpr int IDOK = 1;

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
  virtual int MessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                         int flags) = 0;

  // Runs a modal file dialog; on confirmation stores the chosen name in
  // `chosen` and returns true. On cancel returns false and leaves `chosen`.
  virtual bool ExecuteFileDialog(QWidget* owner, const TFileDialogSetup& setup,
                                 std::string& chosen) = 0;

  // Shows a progress window owned by `owner` (may be null) and returns at once.
  virtual std::unique_ptr<TProgressWindow> ShowProgress(QWidget* owner, const std::string& caption,
                                                        const std::string& text) = 0;
};

// The host in use: the one last installed, or Qt's.
TDialogHost& DialogHost();

// Installs `host` (not owned); null goes back to Qt's host.
void SetDialogHost(TDialogHost* host);

}  // namespace vcl
