// FileIdentity: which file an open file is, whatever the spelling of the path
// it was opened by (device and file number), so a run can tell that two
// names lead to the same file.
#ifndef ICD_PLATFORM_TEXT_FILEIDENTITY_H
#define ICD_PLATFORM_TEXT_FILEIDENTITY_H

#include <cstdint>

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  bool known = false;    // false when the file could not be examined
  bool regular = false;  // a plain file (not a device, pipe or folder)

  // True when both are known and name the same file.
  bool SameFileAs(const FileIdentity& other) const {
    return known && other.known && device == other.device && file == other.file;
  }
};

// Identity of the open file descriptor fd.
FileIdentity IdentityOfDescriptor(int fd);

// Identity of the file a path leads to (links followed); not known when
// there is no such file.
FileIdentity IdentityOfPath(const char* path);

#endif  // ICD_PLATFORM_TEXT_FILEIDENTITY_H
