// What a person does to a window and sees of it, through the backend's own
// window system: clicks, key presses and menu commands travel the same road
// as real ones (Qt's events, Win32 messages), and what is seen is read back
// from the native windows, not from the layer's own bookkeeping. Tests written
// against this run unchanged on either backend.
#pragma once

#include <string>
#include <vector>

#include "vcl/Vcl.h"

namespace desktop {

// Called once before the application starts: a window system without a
// display where the backend has one (Qt's offscreen platform).
void Prepare();

// --- Doing
void Click(const vcl::TControl* control);  // a left click in the middle of a button or check box
void Choose(const vcl::TMenuItem* item);   // a menu command chosen
void Type(const vcl::TControl* control, const std::string& ascii);  // key presses typing each character
enum class Key { Return, Escape, Backspace, Left, Up, Down, Delete, Tab };
// A key pressed while the control has the focus.
void Press(const vcl::TControl* control, Key key);
void PressCtrl(const vcl::TControl* control, char letter);  // Ctrl with a letter key
// Alt with the first letter (an upper-case letter key) while `focused` has the
// focus, which opens the menu of the menu bar that has it as its accelerator,
// then each further letter, which chooses by accelerator in the open menu.
void PressMenuKeys(const vcl::TControl* focused, const std::string& letters);
// Ctrl with a letter while `focused` has the focus in its active window, as a
// menu item's shortcut is pressed.
void PressShortCut(const vcl::TControl* focused, char letter);

// --- Seeing
// Where the control's native window is inside its native parent, in pixels at
// 96 per inch.
vcl::TRect Bounds(const vcl::TControl* control);
// Whether the control's native window lies directly in `parent`'s client area
// (a form's, or a group box's).
bool IsChildOf(const vcl::TControl* control, const vcl::TWinControl* parent);
// The caption or text as the native control holds it (lines end in LF).
std::string Shown(const vcl::TControl* control);
// The width the caption needs to show whole: the text for a label, a push
// button's text, a check box's box and text.
int CaptionWidth(const vcl::TControl* control);
// Whether the control shows when its form shows.
bool IsVisible(const vcl::TControl* control);
// The character height of the font the control draws with, in pixels at 96 per inch.
int FontPixels(const vcl::TControl* control);
std::string FontFamily(const vcl::TControl* control);

// The greyed hint an empty edit box shows.
std::string Hint(const vcl::TEdit* edit);
// The width `text` takes in the control's font, at 96 pixels per inch.
int TextWidth(const vcl::TControl* control, const std::string& text);

bool IsOpen(const vcl::TForm* form);
// The person drags the form's border until its client area is width x height
// (as far as the form lets itself be made smaller).
void Resize(const vcl::TForm* form, int width, int height);
std::string Title(const vcl::TForm* form);
vcl::TRect ClientArea(const vcl::TForm* form);  // at 96 per inch, relative to the window's client origin
bool CanResize(const vcl::TForm* form);
bool HasMaximizeButton(const vcl::TForm* form);
bool HasMinimizeButton(const vcl::TForm* form);
// How far the middle of the form's frame lies from the middle of the screen's work area, in pixels.
int DistanceFromScreenCentre(const vcl::TForm* form);
// The names of the controls Tab visits, in order, starting from the first
// (disabled controls are passed over).
std::vector<std::string> TabChain(const vcl::TForm* form);
// The name of the control that has the focus.
std::string Focused(const vcl::TForm* form);
// The captions shown on the menu bar, or in an item's drop-down menu ("&" marks accelerators).
std::vector<std::string> MenuBar(const vcl::TForm* form);
std::vector<std::string> MenuCaptions(const vcl::TMenuItem* item);
// The shortcut the menu shows for an item ("Ctrl+P"), or empty.
std::string ShortCutShown(const vcl::TMenuItem* item);

bool BusyCursorShown();

// --- Drop-down lists and grids
void Pick(const vcl::TComboBox* list, int index);  // an item picked from the list
std::vector<std::string> Items(const vcl::TComboBox* list);
void ClickTitle(const vcl::TVirtualGrid* grid, int column);  // a click on a column's title
std::string ColumnTitle(const vcl::TVirtualGrid* grid, int column);  // as the title shows it
// What the pointer resting on a column's title shows (empty: nothing).
std::string ColumnHint(const vcl::TVirtualGrid* grid, int column);
// How many of the first columns stay in view when the grid scrolls sideways.
int FrozenColumns(const vcl::TVirtualGrid* grid);
int RowCount(const vcl::TVirtualGrid* grid);
std::string Cell(const vcl::TVirtualGrid* grid, int row, int column);  // as the grid shows it
// The column that shows the sort mark (-1: none) and whether it points down.
int SortMark(const vcl::TVirtualGrid* grid, bool& descending);
void ScrollToEnd(const vcl::TVirtualGrid* grid);
// A column's width as the grid shows it, and the width its title needs to
// show whole beside the sort mark, at 96 pixels per inch.
int ColumnWidth(const vcl::TVirtualGrid* grid, int column);
int TitleWidthNeeded(const vcl::TVirtualGrid* grid, int column);
// Draws the form and everything on it now, as the screen would show it.
void Draw(const vcl::TForm* form);

}  // namespace desktop
