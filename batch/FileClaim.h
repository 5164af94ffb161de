// FileClaim: a run's claim on a file it will put in place, held from before
// anything is staged until the commit, so that a second run on the same file
// is refused at once instead of replacing the first run's file, or having its
// own replaced, in the middle.
//
// Take opens the file a name leads to (symbolic links followed, as the
// replacement does) and marks it (os::ClaimFile): another open file's mark
// makes it kInUse. A missing file is first created empty, so that there is a
// file to mark; it is removed again when the claim ends without Keep (a run
// that failed or was stopped), unless something else has taken its place.
// Where the file system keeps no marks, the claim is taken all the same; a
// mark that fails otherwise (an I/O error) fails the claim.
// Release lets go of the mark before the commit renames over the file (which
// Windows refuses while it is open); Keep then says that the run's file now
// stands where the empty one was.
#ifndef ICD_BATCH_FILECLAIM_H
#define ICD_BATCH_FILECLAIM_H

#include <string>

#include "platform/text/FileIdentity.h"

class FileClaim {
 public:
  enum class Result { kClaimed, kInUse, kFailed };

  FileClaim() = default;
  ~FileClaim();
  FileClaim(const FileClaim&) = delete;
  FileClaim& operator=(const FileClaim&) = delete;

  // kFailed leaves errno set (no such folder, no permission to write the file).
  Result Take(const char* path);
  void Release();
  void Keep() { kept_ = true; }

 private:
  std::string target_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
  FileIdentity made_;  // the empty file Take created
};

#endif  // ICD_BATCH_FILECLAIM_H
