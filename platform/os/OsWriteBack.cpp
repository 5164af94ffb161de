#include "OsWriteBack.h"

#include <cerrno>

#include "OsEnv.h"

namespace os {

namespace {

// A file the service does not apply to (a pipe, a file system without it)
// has nothing to write behind: that is no failure.
bool Applies(int error) { return error != ESPIPE && error != EINVAL && error != ENOSYS && error != EOPNOTSUPP; }

bool WriteBack(int fd, int64_t offset, int64_t length, bool wait) {
  for (;;) {
    if (CurrentEnv().WriteBack(fd, offset, length, wait)) return true;
    if (errno != EINTR) return !Applies(errno);
  }
}

}  // namespace

bool StartWriteBack(int fd, int64_t offset, int64_t length) { return WriteBack(fd, offset, length, false); }

bool FinishWriteBack(int fd, int64_t offset, int64_t length) { return WriteBack(fd, offset, length, true); }

}  // namespace os
