// Atomic replacement of a file by a finished temporary file beside it, the
// POSIX stand-in for the write-through-and-move step of a safe save.
//
// Guarantees: after ReplaceFile returns true the target holds the temporary
// file's bytes, which have reached the disk, and the temporary name is gone;
// readers of the target see either the whole old or the whole new content at
// every moment, also across a crash.  The new file keeps the old one's
// permission bits.  On false (errno set) the target is untouched.
#pragma once

namespace os {

// `temp` must lie in the same folder (file system) as `target`.
bool ReplaceFile(const char* temp, const char* target);

}  // namespace os
