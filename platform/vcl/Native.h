// What a backend supplies to the backend-neutral part of the layer: the few
// window-system operations the shared code needs. Each backend (qt/, win32/)
// defines these together with the member functions of the controls, forms,
// menus and the application that touch native windows. Not for forms: they
// use the classes only.
#pragma once

#include <string>
#include <vector>

#include "Controls.h"

namespace vcl {

class TDialogHost;
class TMenuItem;

namespace native {

// Shows `child` inside the client area of `parent`.
void SetParent(TWindowHandle child, TWindowHandle parent);

// Moves and sizes a window; `bounds` is in pixels at 96 per inch.
void SetBounds(TWindowHandle window, const TRect& bounds);

// Whether the window takes input; a disabled one is shown greyed.
bool IsEnabled(TWindowHandle window);
void SetEnabled(TWindowHandle window, bool enabled);

// Gives the window the keyboard focus.
void SetFocus(TWindowHandle window);

// Gives the window the name of its control (where the toolkit keeps names).
void SetName(TWindowHandle window, const std::string& name);

// Makes `stops` the order in which Tab moves the focus on `form`.
void SetTabChain(TForm& form, const std::vector<TWinControl*>& stops);

// Shows the busy cursor over every window of the program, or takes it away.
void ShowBusyCursor(bool busy);

// Brings the native menu under `item` up to date with its children:
// their order and the captions they show.
void RefreshMenu(TMenuItem& item);

// The host that shows message boxes and file dialogs with the toolkit.
TDialogHost& DialogHost();

}  // namespace native
}  // namespace vcl
