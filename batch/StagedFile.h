// StagedFile: a new version of a file, written beside it under a temporary
// name and put in its place only when the run that writes it has succeeded.
//
// It is the program's one way of replacing a file whole (os::FileReplacement)
// opened for a streaming writer: Create makes the temporary file exclusively,
// with the target's permissions from its first byte, and holds it open
// (Descriptor: ByteSink::Open(fd, gzip) and TextWriter::OpenDescriptor write
// to it without closing it). Until Commit the target is untouched, so a run
// that fails or is stopped leaves no partial output and an older file exactly
// as it was; a StagedFile destroyed without Commit closes and removes its
// temporary file. Commit writes the file through to the disk before the
// rename; CommitTogether puts several in place as one (all new, or all as
// they were). A target reached through a symbolic link is replaced where the
// link points, and an existing target keeps its permission bits.
#ifndef ICD_BATCH_STAGEDFILE_H
#define ICD_BATCH_STAGEDFILE_H

#include <cstddef>
#include <span>
#include <string>

#include "OsReplace.h"

class StagedFile {
 public:
  StagedFile();
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the temporary file beside target and opens it. False with errno
  // set (no such folder, no permission, a target that may not be written).
  bool Create(const char* target);
  // The open temporary file, owned by this object; -1 before Create and after Commit.
  int Descriptor() const { return replacement_.Descriptor(); }
  const std::string& TemporaryPath() const;
  // Puts the temporary file in the target's place. False with errno set; the
  // target is then untouched.
  bool Commit();
  // Commits every staged file or none; on false `failed` (when given) is the
  // index of the one that could not be put in place, and errno says why.
  static bool CommitTogether(std::span<StagedFile* const> files, std::size_t* failed = nullptr);

  os::FileReplacement& Replacement() { return replacement_; }

 private:
  os::FileReplacement replacement_;
};

#endif  // ICD_BATCH_STAGEDFILE_H
