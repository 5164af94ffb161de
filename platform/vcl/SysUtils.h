// The two run-time helpers the window relies on: trimming a field's text and
// testing whether a path names anything on disk.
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

}  // namespace vcl
