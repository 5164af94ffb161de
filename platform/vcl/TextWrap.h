// Wrapping a message for a box of a sensible width: long lines are broken so
// that no line is longer than a given number of characters.
#pragma once

#include <cstddef>
#include <string>

namespace vcl {

// `text` with every line longer than `columns` bytes broken into lines of at
// most that length: at the last space that allows it (the space is dropped),
// else after the last path separator ("/" or "\"), else at the limit, never
// inside a UTF-8 character. Lines end in "\n" (a "\r\n" becomes "\n"); no byte
// other than a dropped space or CR is lost. `columns` 0 leaves lines whole.
std::string WrapText(const std::string& text, std::size_t columns);

}  // namespace vcl
