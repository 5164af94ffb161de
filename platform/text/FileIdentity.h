// FileIdentity: which file an open file is, whatever the spelling of the path
// it was opened by (device and file number), so a run can tell that two
// names lead to the same file; and its size and time of last change, so a
// run can tell that a file changed while it was read.
#ifndef ICD_PLATFORM_TEXT_FILEIDENTITY_H
#define ICD_PLATFORM_TEXT_FILEIDENTITY_H

#include <cstdint>

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool known = false;    // false when the file could not be examined, or the system gives no identity (a Windows pipe)
  int error = 0;         // errno of an examination that failed (ENOENT: there is no such file); 0 when it did not
  bool regular = false;  // a plain file (not a device, pipe or folder)
  std::uint64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;

  // True when both are known and name the same file.
  bool SameFileAs(const FileIdentity& other) const {
    return known && other.known && device == other.device && file == other.file;
  }
  // True when both are the same file with the same size and time of change.
  bool UnchangedFrom(const FileIdentity& earlier) const {
    return SameFileAs(earlier) && size == earlier.size && modifiedSeconds == earlier.modifiedSeconds &&
           modifiedNanoseconds == earlier.modifiedNanoseconds;
  }
};

// Identity of the open file descriptor fd.
FileIdentity IdentityOfDescriptor(int fd);
// Identity of the file a path leads to now (links followed).
FileIdentity IdentityOfPath(const char* path);

#endif  // ICD_PLATFORM_TEXT_FILEIDENTITY_H
