// Full path of a file name, the POSIX stand-in for GetFullPathNameA.
//
// Guarantees: the result is absolute and lexically normalised ("." and ".."
// resolved, repeated separators folded) without touching the file system
// beyond reading the current directory; there is no length limit.  An empty
// name or an unreadable current directory is a failure, reported through
// errno so that the caller can add the system's text to its message.
#pragma once

#include <string>

namespace os {

// Returns true and stores the full path of `name` in `full`; returns false
// and sets errno when no full path can be formed.
bool FullPathName(const char* name, std::string& full);

}  // namespace os
