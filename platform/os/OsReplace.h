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
// open (MoveFileExW replaces no open file, whatever its holder shares) is
// tried again for about a second, then refused (EACCES).  On false (last
// error and errno set) the target is untouched.
//
// FileReplacement is the one way this program saves a file whole: both the
// settings files and the INI documents go through it.
#pragma once

#include <cstdint>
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

// One save that replaces a file whole. It is made with the file to replace
// (ReplaceTarget's answer); the caller writes the new content to TempName (a
// hidden file beside the target, named after it and this process:
// ".NAME.PID.N.tmp"), closes it, and calls Commit, which writes the temporary
// file through to the disk and only then puts it in place with ReplaceFile.
// A replacement that is not committed removes its temporary file.
//
// Making one also removes the temporary files that saves of the same target
// left behind when their process ended before it could (a killed save): files
// of this naming whose process is no longer running.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  const std::string& TempName() const { return temp_; }
  // True when the target now holds the temporary file's bytes, durably; on
  // false (errno set) the target is untouched.
  bool Commit();

 private:
  std::string target_;
  std::string temp_;
  bool committed_ = false;
};

// The call that writes an open file's data through to the device, made on
// every temporary file before it replaces its target. Tests put their own in
// its place (to see that it is made, and when); returns the call it replaces.
using SyncCall = bool (*)(int fd);
SyncCall SetSyncCall(SyncCall call);

}  // namespace os
