// Temporary folder and unique temporary files: GetTempPathW and
// GetTempFileNameW on Windows, their stand-ins on POSIX.
//
// Guarantees: the folder is the system's temporary folder (on POSIX $TMPDIR
// when set and not empty, else "/tmp"; on Windows from TMP, TEMP or the
// user's profile), without a trailing separator; a temporary name is really
// created (empty) and unique, so two callers never receive the same name.
// On POSIX the name is "<folder>/<prefix>XXXXXX" with mode 0600; on Windows
// "<folder>\<first three characters of prefix>XXXX.tmp", and the folder's
// name must fit the classic path limit. The file is made through the Env in
// place (OsEnv.h). Failures return false with the last system error (and
// errno) set.
#pragma once

#include <string>

namespace os {

bool TempFolder(std::string& folder);

// Creates a new empty file in `folder` whose name starts with `prefix`, and
// stores its full name.
bool MakeTempFile(const std::string& folder, const char* prefix, std::string& name);

}  // namespace os
