// The characters a key press types, as a Windows program receives them:
// Ctrl+letter is its control code (Ctrl+V is 22), Backspace is 8, Enter 13;
// keys that type nothing (arrows, Delete, Tab between fields) give none; a
// character outside the single-byte range is offered as "?".
#pragma once

#include <string>

class QKeyEvent;

namespace vcl {

std::string KeyChars(const QKeyEvent& event);

// The characters of `keys` that can be inserted into a text (code 32 and up).
std::string PrintableChars(const std::string& keys);

}  // namespace vcl
