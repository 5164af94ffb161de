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
//   ".NAME.PID.N.tmp" after the target and this process, and created with the
//   target's permission bits (a new target: read and write for all under the
//   umask), so that no moment exists in which it is more readable than the
//   target; it then takes the target's exact bits and, where allowed, its
//   owner and group.
// - Commit writes it through to the disk, closes it (a failed close is a
//   failed commit), puts it in the target's place (a rename; on Windows
//   ReplaceFileW for an existing target, which keeps its security descriptor
//   and attributes, MoveFileExW for a new one; a target another program
//   holds open is tried again for about a second) and syncs the folder.
//   Readers see the whole old or the whole new content at every moment, also
//   across a crash. On false the target is as it was, and errno says why.
// - One that is not committed is closed and its temporary file removed.
// - Beginning one removes what saves of the same target left when their
//   process was killed: files of this naming whose process is no longer
//   running. Names are read without anything that can throw; a name that
//   only looks like one of ours (a number no process id can be) is left.
//
// CommitTogether commits several replacements as one (a run's output, report
// and review list): all are written through and closed first; then each is
// put in place in turn, the old target kept under a backup name
// (".NAME.PID.N.bak": a hard link on POSIX, ReplaceFileW's backup on
// Windows); when one cannot be put in place, the targets already replaced get
// their old content back and the new ones are removed, so that every target
// is old. Backups are removed at the end (one whose removal fails stays until
// a save of the target finds its process ended). Where the file system keeps
// no hard links (some network and FAT file systems on POSIX) no backup can be
// made: the replacements still go on, and a failure after the first rename
// then leaves the targets replaced before it new. Commit is CommitTogether of
// one, which needs no backup: its rename is whole or not at all.
//
// Every file call goes through the Env in place (OsEnv.h).
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace os {

// The file that a save to `path` must replace: `path` with its symbolic links
// followed, so that saving through a link changes the linked file and keeps
// the link; `path` itself when it does not lead to an existing file.
std::string ReplaceTarget(const char* path);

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
  const std::string& Target() const { return target_; }
  // True when the target now holds the temporary file's bytes, durably.
  bool Commit();
  // Closes and removes the temporary file; the target stays as it is.
  void Abandon();

 private:
  friend bool CommitTogether(std::span<FileReplacement* const>, std::size_t*);

  bool Fail(int error);
  // Puts the closed temporary file in place, with keepBackup keeping the old
  // target under backup_ when it can (backedUp_).
  bool PutInPlace(bool keepBackup);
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
// target is as it was (but see the file systems without hard links), every
// temporary file is removed, and `failed`, when given, receives the index of
// the replacement whose step failed.
bool CommitTogether(std::span<FileReplacement* const> replacements, std::size_t* failed = nullptr);

}  // namespace os
