// WriteStandard: the one way the program's text reaches standard output or
// standard error (1, 2), for the front ends alone (a library of its own,
// zd_os_streams, which nothing below them links: nothing there prints).
//
// Guarantees: on a Windows console the UTF-8 text goes through WriteConsoleW
// as the characters it encodes, whatever the console's code page and however
// the C run time would split its bytes; anywhere else its bytes go to the C
// stream (stdout, stderr; on Windows in text mode, so a line feed is stored
// as CR LF). Text written through the C stream before is flushed first, so
// the order holds. False (errno set) when the text could not be written
// whole.
#pragma once

#include <string_view>

namespace os {

bool WriteStandard(int stream, std::string_view text);

}  // namespace os
