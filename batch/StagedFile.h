// StagedFile: a new version of a file, written beside it under a temporary
// name and put in its place only when the run that writes it has succeeded.
//
// It is the program's one way of replacing a file whole (os::FileReplacement)
// opened for a streaming writer: until Commit the target is untouched, so a
// run that fails or is stopped leaves no partial output and an older file
// exactly as it was; a StagedFile destroyed without Commit removes its
// temporary file. Commit writes the file through to the disk before the
// rename. A target reached through a symbolic link is replaced where the
// link points, and an existing target keeps its permission bits.
#ifndef ICD_BATCH_STAGEDFILE_H
#define ICD_BATCH_STAGEDFILE_H

#include <memory>
#include <string>

namespace os {
class FileReplacement;
}

class StagedFile {
 public:
  StagedFile();
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the empty temporary file beside target. False with errno set
  // (no such folder, no permission, a target that may not be written).
  bool Create(const char* target);
  const std::string& TemporaryPath() const;
  // Puts the closed temporary file in the target's place. False with errno
  // set; the target is then untouched.
  bool Commit();

 private:
  std::unique_ptr<os::FileReplacement> replacement_;
};

#endif  // ICD_BATCH_STAGEDFILE_H
