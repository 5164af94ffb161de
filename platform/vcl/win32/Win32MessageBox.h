// The application message box on Win32: a dialog of the program's own with
// the buttons, icon and answers of MessageBoxW for the flags the program uses
// (MB_OK, MB_YESNO, MB_ICONSTOP), and what MessageBoxW does not offer:
//
// - the box is at least as wide as its caption needs, so the window's title
//   is never cut;
// - its text wraps at blanks to the box's width, which is at least the width
//   of the text's widest word, so no file name is broken;
// - the text is selectable (a read-only edit control, id 0xFFFF as in
//   MessageBoxW); Ctrl+C copies the selection, or with nothing selected the
//   caption and the whole text.
//
// It is modal to its owner, which takes input again (and, through its form,
// gives the focus back to the control that had it) when the box goes. Escape
// and the close button answer OK, or No for a question.
#pragma once

#include "vcl/win32/Win32Handles.h"

#include <string>

namespace vcl {

int ShowWin32MessageBox(HWND owner, const std::string& text, const std::string& caption, int flags);

}  // namespace vcl
