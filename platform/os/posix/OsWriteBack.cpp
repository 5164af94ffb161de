#include "OsWriteBack.h"

#include <fcntl.h>

#include <cerrno>

namespace os {

#ifdef __linux__

namespace {

// A file the call does not apply to (a pipe, a file system without the
// service) has nothing to write behind: that is no failure.
bool Applies(int error) { return error != ESPIPE && error != EINVAL && error != ENOSYS && error != EOPNOTSUPP; }

bool SyncRange(int fd, int64_t offset, int64_t length, unsigned int flags) {
  for (;;) {
    if (::sync_file_range(fd, offset, length, flags) == 0) return true;
    if (errno != EINTR) return !Applies(errno);
  }
}

}  // namespace

bool StartWriteBack(int fd, int64_t offset, int64_t length) {
  return SyncRange(fd, offset, length, SYNC_FILE_RANGE_WRITE);
}

bool FinishWriteBack(int fd, int64_t offset, int64_t length) {
  if (!SyncRange(fd, offset, length,
                 SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER))
    return false;
  ::posix_fadvise(fd, offset, length, POSIX_FADV_DONTNEED);  // advice: its failure loses nothing
  return true;
}

#else

bool StartWriteBack(int, int64_t, int64_t) { return true; }
bool FinishWriteBack(int, int64_t, int64_t) { return true; }

#endif

}  // namespace os
