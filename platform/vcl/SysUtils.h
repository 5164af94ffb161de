// The run-time helpers the window relies on: trimming a field's text, testing
// whether a path names anything on disk, and the program's arguments. Texts
// and names are UTF-8 on every system.
#pragma once

#include <string>

namespace vcl {

// The text without the leading and trailing characters of code 32 or less
// (spaces and control characters). Bytes 128 and above are kept: they belong
// to non-ASCII names.
std::string Trim(const std::string& text);

// True when something exists under `path`; a folder counts as well as a file.
// The empty name never exists.
bool FileExists(const std::string& path);

// The number of arguments the program was started with, and each of them in
// UTF-8 (0 is the program itself), as the system handed them over; an index
// out of range gives the empty text. Known once Application->Initialize ran.
int ParamCount();
std::string ParamStr(int index);

}  // namespace vcl
