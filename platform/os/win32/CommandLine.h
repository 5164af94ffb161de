// A Windows command line built from separate arguments.
//
// Guarantees: the C run-time's parser of a command line (and
// CommandLineToArgvW) reads each appended argument back exactly, whatever
// blanks, quotes and backslashes it holds, including an empty argument.
// The first argument, the program's name, is read by a simpler rule (no
// escapes); the two agree for every name Windows allows, which has no quote
// and does not end in a backslash.
#pragma once

#include <string>

namespace os::win32 {

// Appends one argument to line, quoted only when it must be; the caller puts
// the blank between arguments.
void AppendArgument(std::wstring& line, const std::wstring& argument);

}  // namespace os::win32
