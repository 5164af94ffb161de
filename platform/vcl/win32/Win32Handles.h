// The Win32 side of the layer's opaque handles: a control's handle is its
// HWND, a form's is its top-level window. Also the conversions at the edge of
// the program: texts are UTF-8 inside and UTF-16 in every W call. For the
// Win32 backend and Win32-only tests.
#pragma once

#include <string>

#include <windows.h>
// The layer's own MessageBox members keep their name.
#undef MessageBox

#include "vcl/Controls.h"

namespace vcl {

class TMenuItem;

inline HWND Hwnd(TWindowHandle handle) { return reinterpret_cast<HWND>(handle); }
inline HWND Hwnd(const TControl* control) { return Hwnd(control->Handle()); }
inline TWindowHandle HandleOf(HWND window) { return reinterpret_cast<TWindowHandle>(window); }

// UTF-8 to UTF-16 and back; every byte counts, NULs included. Bytes that are
// not UTF-8 become U+FFFD.
std::wstring Wide(const std::string& text);
std::string Utf8(const wchar_t* text, std::size_t length);
inline std::string Utf8(const std::wstring& text) { return Utf8(text.data(), text.size()); }

// The text of a window, in UTF-8.
std::string WindowText(HWND window);

// Pixels on this screen for `pixels` at 96 per inch, and back.
int Scaled(int pixels);
int Unscaled(int pixels);
int PixelsPerInch();

// The command a menu item sends when chosen, and the item that sends one.
UINT CommandId(const TMenuItem& item);
TMenuItem* MenuItemOfCommand(UINT id);
// The drop-down menu of an item with items of its own (null for a leaf), or
// the menu bar for the root of a main menu.
HMENU MenuHandle(const TMenuItem& item);

// Window properties a virtual grid sets, for tests that look at what it
// shows: on its list view, the list view that shows its frozen columns; on
// each list view's header, the tooltip that shows the columns' hints (a tool
// per column, its id the column's number).
inline constexpr wchar_t kFrozenListProperty[] = L"IcdConvertFrozenList";
inline constexpr wchar_t kHintsProperty[] = L"IcdConvertHints";

}  // namespace vcl
