// ReplaceParts: what the replacement of a file (OsFileReplacement.cpp) needs
// of each OS beyond the Env: the folder sync that makes a rename durable and
// the separators of a path.
#pragma once

#include <string>

namespace os::internal {

// Writes the folder's entries through to the device, through the Env. False
// (errno set) when the system reports a failure; true, doing nothing, where
// there is nothing this process can sync: a folder it may not read, a file
// system that syncs no folder, and Windows, which has no such call.
bool SyncFolder(const std::string& folder);

bool IsSeparator(char c);

}  // namespace os::internal
