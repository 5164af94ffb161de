#include "OsLock.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/utsname.h>

namespace os {

namespace {

// Fills the lock description; false (errno EINVAL) for an offset no file
// can have.  A length that would run past the largest offset becomes 0 (to
// the end of any possible file), which covers the same bytes.
bool Describe(struct flock& lock, short type, uint64_t offset, uint64_t length) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) {
    errno = EINVAL;
    return false;
  }
  lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  bool past_end = length > static_cast<uint64_t>(INT64_MAX) - offset;
  lock.l_len = past_end ? 0 : static_cast<off_t>(length);
  lock.l_pid = 0;  // required for open-file-description locks
  return true;
}

}  // namespace

LockResult LockRegion(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) {
  struct flock lock;
  if (!Describe(lock, exclusive ? F_WRLCK : F_RDLCK, offset, length)) return LockResult::kFailed;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return LockResult::kLocked;
    if (errno == EINTR) continue;
    if (!wait && (errno == EAGAIN || errno == EACCES)) return LockResult::kBusy;
    return LockResult::kFailed;
  }
}

bool UnlockRegion(int fd, uint64_t offset, uint64_t length) {
  struct flock lock;
  return Describe(lock, F_UNLCK, offset, length) && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool IsOpenForWriting(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool CanLockExclusively(int fd) { return IsOpenForWriting(fd); }

bool OsVersion(std::string& version) {
  struct utsname name;
  if (::uname(&name) != 0) return false;
  version = std::string(name.sysname) + " " + name.release;
  return true;
}

}  // namespace os
