/*
 * The open descriptor carries the mark: Release closes it, and the destructor then removes an
 * empty file that Take made and nobody kept.
 */
#include "batch/FileClaim.h"

#include <cerrno>

#include "OsError.h"
#include "OsFile.h"
#include "OsLock.h"
#include "OsReplace.h"

FileClaim::~FileClaim() {
  const int saved = errno;
  Release();
  if (created_ && !kept_) {
    const FileIdentity now = IdentityOfPath(target_.c_str());
    // A new identity or any content means something else uses the name, so it stays.
    if (now.SameFileAs(made_) && now.size == 0) os::RemoveFile(target_.c_str());
  }
  errno = saved;
}

FileClaim::Result FileClaim::Take(const char* path) {
  if (!os::ReplaceTarget(path, target_)) return Result::kFailed;
  os::OpenMode mode{.write = true, .writeOnly = true, .noWait = true};  // a pipe planted there never blocks
  fd_ = os::OpenFile(target_.c_str(), mode);
  if (fd_ < 0 && errno == ENOENT) {
    // Exclusive, so created_ never covers a file another run made in between.
    mode.create = mode.exclusive = true;
    fd_ = os::OpenFile(target_.c_str(), mode);
    created_ = fd_ >= 0;
    if (created_) made_ = IdentityOfDescriptor(fd_);
  }
  if (fd_ < 0) return Result::kFailed;
  switch (os::ClaimFile(fd_)) {
    case os::LockResult::kLocked: return Result::kClaimed;
    case os::LockResult::kFailed: return Result::kFailed;
    case os::LockResult::kBusy: break;
  }
  created_ = false;  // another run opened it since: its file now, whoever made it
  return Result::kInUse;
}

void FileClaim::Release() {
  if (fd_ >= 0) os::CloseFile(fd_);
  // The destructor releases again; without this it would close the descriptor twice.
  fd_ = -1;
}
