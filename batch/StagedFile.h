// StagedFile: a new version of a file that a run writes, beside it under a
// temporary name, put in its place only when the run has succeeded.
//
// It is the program's one way of replacing a file whole (os::FileReplacement)
// opened for a streaming writer, with the run's claim on the target
// (FileClaim.h): Stage claims the target (another run's claim makes it
// kInUse), then makes the temporary file exclusively, with the target's
// permissions from its first byte, and holds it open (Descriptor:
// ByteSink::Open(fd, gzip) and TextWriter::OpenDescriptor write to it without
// closing it). Until Commit the target is untouched, so a run that fails or
// is stopped leaves no partial output and an older file exactly as it was; a
// StagedFile destroyed without Commit closes and removes its temporary file
// and ends its claim. Commit writes the file through to the disk before the
// rename; CommitTogether puts several in place as one (all new, or all as
// they were). A target reached through a symbolic link is replaced where the
// link points, and an existing target keeps its permission bits.
#ifndef ICD_BATCH_STAGEDFILE_H
#define ICD_BATCH_STAGEDFILE_H

#include <cstddef>
#include <span>
#include <string>

#include "OsReplace.h"
#include "batch/FileClaim.h"

class StagedFile {
 public:
  enum class Result { kStaged, kInUse, kFailed };

  StagedFile();
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Claims the target and creates the temporary file beside it. kFailed
  // leaves errno set (no such folder, no permission, a target that may not be
  // written).
  Result Stage(const char* target);
  // The open temporary file, owned by this object; -1 before Stage and after Commit.
  int Descriptor() const { return replacement_.Descriptor(); }
  const std::string& TemporaryPath() const;
  // Puts the temporary file in the target's place. False with errno set; the
  // target is then untouched.
  bool Commit();
  // Commits every staged file or none; on false `failed` (when given) is the
  // index of the one that could not be put in place, and errno says why.
  static bool CommitTogether(std::span<StagedFile* const> files, std::size_t* failed = nullptr);

 private:
  os::FileReplacement replacement_;
  FileClaim claim_;
};

#endif  // ICD_BATCH_STAGEDFILE_H
