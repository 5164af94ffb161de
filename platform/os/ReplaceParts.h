// ReplaceParts: what the replacement of a file (OsFileReplacement.cpp) needs
// of each OS beyond the Env: the names in a folder, read without anything
// that can throw; the folder sync that makes a rename durable; the process's
// id; the separators of a path.
#pragma once

#include <string>
#include <vector>

namespace os::internal {

// The names of the entries of `folder` ("." and ".." left out), in UTF-8;
// false when the folder cannot be read.
bool FolderNames(const std::string& folder, std::vector<std::string>& names);

// Writes the folder's entries through to the device, through the Env; a
// failure is not reported (the renames it would make durable are done).
// Nothing on Windows, whose moves are written through by themselves.
void SyncFolder(const std::string& folder);

long OwnProcessId();

bool IsSeparator(char c);

}  // namespace os::internal
