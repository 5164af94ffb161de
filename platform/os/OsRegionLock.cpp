// Region locks above the Env, the same on every OS: a wait a signal
// interrupts is taken up again, and a region another open file holds is told
// from a failure.
#include <cerrno>

#include "OsEnv.h"
#include "OsLock.h"

namespace os {

LockResult LockRegion(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) {
  Env& env = CurrentEnv();
  for (;;) {
    if (env.Lock(fd, offset, length, exclusive, wait)) return LockResult::kLocked;
    if (errno == EINTR) continue;
    return !wait && errno == EAGAIN ? LockResult::kBusy : LockResult::kFailed;
  }
}

LockResult ClaimFile(int fd) {
  const LockResult result = LockRegion(fd, kClaimOffset, 1, true, false);
  if (result != LockResult::kFailed) return result;
  const int error = errno;
  const bool noLocksThere = error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS ||
                            error == EINVAL;
  errno = error;
  return noLocksThere ? LockResult::kLocked : LockResult::kFailed;
}

bool UnlockRegion(int fd, uint64_t offset, uint64_t length) { return CurrentEnv().Unlock(fd, offset, length); }

bool IsOpenForWriting(int fd) {
  bool writable = false;
  return CurrentEnv().Writable(fd, writable) && writable;
}

}  // namespace os
