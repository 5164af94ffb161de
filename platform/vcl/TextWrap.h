// Wrapping a message for a box of a sensible width: long lines are broken so
// that no line is longer than a given number of characters; or, where the
// window system wraps the text itself at blanks, the width to wrap it to.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vcl {

// `text` with every line longer than `columns` bytes broken into lines of at
// most that length: at the last space that allows it (the space is dropped),
// else after the last path separator ("/" or "\"), else at the limit, never
// inside a UTF-8 character. Lines end in "\n" (a "\r\n" becomes "\n"); no byte
// other than a dropped space or CR is lost. `columns` 0 leaves lines whole.
std::string WrapText(const std::string& text, std::size_t columns);

// The width to wrap `text` to, in the units `measure` gives a piece of text
// in: its widest line when that is at most `comfortable`, else `comfortable`;
// but never less than its widest word (a run of characters without a blank,
// such as a file name), so that no word is ever broken; and never more than
// `widest`. Lines end in LF or CR LF.
int WrapWidth(const std::string& text, const std::function<int(std::string_view)>& measure, int comfortable,
              int widest);

}  // namespace vcl
