// Temporary folder and unique temporary files, the POSIX stand-in for
// GetTempPathA and GetTempFileNameA.
//
// Guarantees: the folder is $TMPDIR when set and not empty, else "/tmp"; a
// temporary name is really created (empty, mode 0600) and unique, so two
// callers never receive the same name.  Failures return false with errno set.
#pragma once

#include <string>

namespace os {

bool TempFolder(std::string& folder);

// Creates a new empty file "<folder>/<prefix>XXXXXX" and stores its name.
bool MakeTempFile(const std::string& folder, const char* prefix, std::string& name);

}  // namespace os
