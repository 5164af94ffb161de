// The progress window on Win32 (see TProgressWindow): a small window owned by
// the form, with one line of text in a STATIC control, a comctl32 progress
// bar with the share done ("43%") beside it and a Cancel button, laid out at 96 pixels per inch and scaled to the screen.
// While it is up the program's other windows are disabled (they paint, but
// take no keys or clicks), as under a modal dialog; they are enabled again
// when it goes. The Cancel button, Escape and the close button ask to cancel
// and leave the window up; it goes when the object is destroyed. Its keys
// (Tab, Enter, Escape) are handled as in a dialog by the application's loop.
#pragma once

#include "vcl/win32/Win32Handles.h"

#include <memory>
#include <string>

#include "vcl/DialogHost.h"

namespace vcl {

std::unique_ptr<TProgressWindow> ShowWin32ProgressWindow(HWND owner, const std::string& caption,
                                                         const std::string& text);

namespace win32 {

// Handles a key meant for a progress window as a dialog does; true when the
// message was taken and must not be dispatched again.
bool TakeProgressWindowKey(MSG& message);

}  // namespace win32
}  // namespace vcl
