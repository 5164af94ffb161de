// StagedFile: a new version of a file, written beside it under a temporary
// name and put in its place only when the run that writes it has succeeded.
//
// Until Commit the target is untouched: a run that fails or is stopped leaves
// no partial output and an older file exactly as it was. Destroying a
// StagedFile that was not committed removes the temporary file. The temporary
// file lies in the target's own folder (so the final rename cannot cross file
// systems) and a target that is a symbolic link is replaced where the link
// points.
#ifndef ICD_FORMATS_COMMON_STAGEDFILE_H
#define ICD_FORMATS_COMMON_STAGEDFILE_H

#include <string>

class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the empty temporary file beside target. False with errno set
  // (no such folder, no permission, a target that may not be written).
  bool Create(const char* target);
  const std::string& TemporaryPath() const { return temporary_; }
  // Puts the temporary file in the target's place (its bytes must be on the
  // disk already). False with errno set; the target is then untouched.
  bool Commit();

 private:
  std::string target_;
  std::string temporary_;
};

#endif  // ICD_FORMATS_COMMON_STAGEDFILE_H
