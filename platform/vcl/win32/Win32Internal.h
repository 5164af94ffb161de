// What the files of the Win32 backend share among themselves.
#pragma once

#include "vcl/win32/Win32Handles.h"

#include <string>

#include "vcl/Forms.h"

namespace vcl {
class TMenuItem;
class TVirtualGrid;
}

namespace vcl::win32 {

// A hidden window that holds controls until they are given a parent.
HWND ParkingWindow();

// A new child window of a standard control class, parked until placed.
HWND NewControl(const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);

// The form whose top-level window holds `window`, or null.
TForm* FormOf(HWND window);

// The font of the form `window` is on (null before one was set).
HFONT FontOf(HWND window);

// The font of a box or window that `owner` opens: the owner's form's, or
// else the desktop's message font, made anew (owned: the caller deletes it).
HFONT OwnerOrMessageFont(HWND owner, bool& owned);

// Sizes the form's window so that its client area keeps the size it was
// given, after something (a menu bar) took room from it.
void KeepClientSize(TForm& form);

// Makes `control` the one the form gives the focus to when it is activated.
void RememberFocus(TForm& form, HWND control);

// Sizes a static control to its text in its font.
void FitToText(HWND label);

// Whether the busy cursor is to show over the program's windows.
bool IsBusy();

// Handles the keys a dialog handles itself (Tab, Shift+Tab, Enter on a
// button, Escape for the form's Cancel button, arrow keys among radio
// buttons); true when `message` was taken and must not be dispatched.
bool TakeDialogKey(const MSG& message);

// The item of the form's menu whose shortcut is Ctrl with `letter`, or null.
TMenuItem* ItemWithShortCut(const TForm& form, char letter);

// Chooses the menu item whose shortcut a key press is (Ctrl with a letter,
// in the form's active window); true when `message` was taken.
bool TakeShortCutKey(const MSG& message);

// Translates and dispatches one message, after TakeDialogKey.
void DispatchOne(MSG& message);

// Answers a notification (WM_NOTIFY) a virtual grid sent to its form: the
// text of a cell, a click on a column title (Win32Grids.cpp).
LRESULT GridNotify(TVirtualGrid& grid, NMHDR& header);

// Forwards the notifications a container's children send to it (commands,
// colours) to the form; for group boxes, which are containers on Windows.
void ForwardNotifications(HWND container);

}  // namespace vcl::win32
