// Atomic replacement of a file by a finished temporary file beside it, the
// POSIX stand-in for the write-through-and-move step of a safe save.
//
// Guarantees: after ReplaceFile returns true the target holds the temporary
// file's bytes (which the caller has flushed to disk) and the temporary name
// is gone, durably; readers of the target see either the whole old or the
// whole new content at every moment, also across a crash.  The new file keeps the old one's
// permission bits (and, where allowed, its owner).  A target that may not be
// written is refused as opening it for writing would be.  On false (errno
// set) the target is untouched.
#pragma once

#include <string>

namespace os {

// The file that a save to `path` must replace: `path` with its symbolic links
// followed, so that saving through a link changes the linked file and keeps
// the link; `path` itself when it does not lead to an existing file.
std::string ReplaceTarget(const char* path);

// The folder part of a path ("/" for a file at the root).
std::string FolderOf(const std::string& path);

// `temp` must lie in the same folder (file system) as `target`, and its bytes
// must already be on disk.
bool ReplaceFile(const char* temp, const char* target);

}  // namespace os
