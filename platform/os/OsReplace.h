// Atomic replacement of a file by a finished temporary file beside it: the
// write-through-and-move step of a safe save (rename and a folder sync on
// POSIX, MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH
// on Windows).
//
// Guarantees: after ReplaceFile returns true the target holds the temporary
// file's bytes (which the caller has flushed to disk) and the temporary name
// is gone, durably; readers of the target see either the whole old or the
// whole new content at every moment, also across a crash.  The new file keeps
// the old one's permission bits (and, where allowed, its owner; on Windows
// its attributes).  A target that may not be written is refused as opening
// it for writing would be.  On Windows a target that another program holds
// open without letting it be replaced is tried again for about a second, then
// refused.  On false (last error and errno set) the target is untouched.
#pragma once

#include <string>

namespace os {

// The file that a save to `path` must replace: `path` with its symbolic links
// followed, so that saving through a link changes the linked file and keeps
// the link; `path` itself when it does not lead to an existing file.
std::string ReplaceTarget(const char* path);

// The folder part of a path ("/" for a file at the root; on Windows also
// "C:\" for a file at a drive's root, "." for a bare name).
std::string FolderOf(const std::string& path);

// `temp` must lie in the same folder (file system) as `target`, and its bytes
// must already be on disk.
bool ReplaceFile(const char* temp, const char* target);

}  // namespace os
