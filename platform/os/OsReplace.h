// Replacing a file whole: the one way this program saves a file (settings,
// INI documents, the review list, the staged outputs and reports of runs).
//
// Guarantees of FileReplacement:
// - Begin takes the file a name leads to (symbolic links followed: the linked
//   file is replaced and the link kept). An existing target must be a plain
//   file this process may open for writing; anything else is refused as
//   writing it in place would be (a folder: EISDIR; a device or a pipe,
//   which a rename would replace: EINVAL).
// - It hands back the temporary file open for writing (Descriptor), created
//   exclusively (O_EXCL; CREATE_NEW on Windows: a name planted beforehand, a
//   symbolic link included, is never followed) beside the target, named
//   ".NAME.PID.N.tmp" after the target and this process. For an existing
//   target it is created with the target's owner bits alone, then given the
//   target's owner and group as far as this process may, and only then the
//   target's permission bits, so that no moment exists in which it is open
//   to anyone the target is not: where the owner cannot be kept the group
//   still is, and where the group cannot be kept either, the bits of the
//   group and of everyone else are cleared rather than given to this
//   process's group (set-user and set-group bits go with an owner or group
//   not kept). A new target is created read and write for all under the
//   umask. (Windows has none of these bits: the replaced file's security
//   descriptor is kept by ReplaceFileW.)
// - Commit is CommitTogether of one (below).
// - One that is not committed is closed and its temporary file removed.
// - Beginning one removes what saves of the same target left when their
//   process was killed: files of this naming whose process is no longer
//   running. A name that only looks like one of ours (a number no process
//   id can be) is left, and a folder that cannot be listed is left as it is.
//
// CommitTogether commits several replacements as one (a run's output, report
// and review list): each temporary file is written through to the disk and
// closed first (a failed close is a failed commit); then each is put in its
// target's place in turn, the old target kept under a backup name
// (".NAME.PID.N.bak": a hard link on POSIX, ReplaceFileW's backup on
// Windows), by a rename (on Windows ReplaceFileW for an existing target,
// which keeps its security descriptor and attributes, MoveFileExW for a new
// one; a target another program holds open is tried again for about a
// second); then the targets' folders are synced, and the backups removed.
// Readers see the whole old or the whole new content of each target at every
// moment. When a step fails, every target already put in place gets its old
// content back (a new one is removed) and every temporary file is removed,
// so that every target is old. True means every target is new and, as far
// as the system reports, on the disk: the folder syncs that make the renames
// durable succeeded (Windows has no such sync: its renames are as durable as
// the file system makes them). After a crash, the targets of a commit that
// returned true are new; those of one that failed after its renames may be
// found old or new, each on its own.
// Limits of "every target is old" on false: where the file system keeps no
// hard links (some network and FAT file systems on POSIX) no backup can be
// made, and where putting an old content back fails too (a failing device)
// it stays under its backup name until a later save of the target finds its
// process ended; the targets replaced before the failure then stay new. A
// backup whose removal fails after a successful commit stays the same way.
//
// Every file call goes through the Env in place (OsEnv.h).
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace os {

// The file that a save to `path` must replace: `path` with its symbolic links
// followed, so that saving through a link changes the linked file and keeps
// the link; `path` itself when it does not lead to an existing file (ENOENT,
// ENOTDIR). False, errno set, when the links cannot be followed for another
// reason (a loop, a folder that may not be searched, a failing device):
// saving through the name could then replace a link with a file.
bool ReplaceTarget(const char* path, std::string& target);

// The folder part of a path ("/" for a file at the root; on Windows also
// "C:\" for a file at a drive's root, "." for a bare name).
std::string FolderOf(const std::string& path);

class FileReplacement {
 public:
  FileReplacement() = default;
  // Begins at once; a failure shows in Descriptor() < 0 and in Commit.
  explicit FileReplacement(const std::string& path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Starts replacing the file `path` leads to; false with errno set (the
  // target refused, the temporary file not created). A replacement begun
  // before is abandoned.
  bool Begin(const std::string& path);
  // The open temporary file, owned by this object (Commit closes it); -1
  // before Begin, after a failure and after Commit.
  int Descriptor() const { return fd_; }
  const std::string& TempName() const { return temp_; }
  // The file replaced (the name as given when its links cannot be followed).
  const std::string& Target() const { return target_; }
  // True when the target now holds the temporary file's bytes, durably
  // (CommitTogether above).
  bool Commit();
  // Closes and removes the temporary file; the target stays as it is.
  void Abandon();

 private:
  friend bool CommitTogether(std::span<FileReplacement* const>, std::size_t*);

  bool Fail(int error);
  // Puts the closed temporary file in place, keeping the old target under
  // backup_ when it can (backedUp_).
  bool PutInPlace();
  // Undoes PutInPlace: the old content back, or a new target removed.
  void TakeBack();

  std::string target_, temp_, backup_;
  int fd_ = -1;
  int error_ = 0;         // errno of a failed Begin
  bool existed_ = false;  // the target existed at Begin
  bool placed_ = false;   // the temporary file is in the target's place
  bool backedUp_ = false;
};

// Commits every replacement or none (see above). On false errno is set, every
// target is as it was (within the limits above), every temporary file is
// removed, and `failed`, when given, receives the index of the replacement
// whose step failed (for a folder sync, the first one in that folder).
bool CommitTogether(std::span<FileReplacement* const> replacements, std::size_t* failed = nullptr);

}  // namespace os
