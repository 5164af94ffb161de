#include "Errors.h"

#include <cerrno>

namespace os::win32 {

namespace {

struct ErrnoOf {
  DWORD error;
  int number;
};

// What each failure means to a caller that thinks in errno terms.
constexpr ErrnoOf kErrnoOf[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_NO_MORE_FILES, ENOENT},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_LOCK_FAILED, EACCES},
    {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_WRITE_PROTECT, EACCES},
    {ERROR_CURRENT_DIRECTORY, EACCES},
    {ERROR_CANNOT_MAKE, EACCES},
    {ERROR_DRIVE_LOCKED, EACCES},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_INVALID_TARGET_HANDLE, EBADF},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_NOT_ENOUGH_QUOTA, ENOMEM},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_DIR_NOT_EMPTY, ENOTEMPTY},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_NOT_SAME_DEVICE, EXDEV},
    {ERROR_UNABLE_TO_REMOVE_REPLACED, EACCES},
    {ERROR_OPERATION_ABORTED, EINTR},  // a blocked call cancelled, as a signal ends one on POSIX
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_NEGATIVE_SEEK, EINVAL},
    {ERROR_SEEK_ON_DEVICE, ESPIPE},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_BAD_EXE_FORMAT, ENOEXEC},
    {ERROR_CRC, EIO},
    {ERROR_NOT_READY, EIO},
    {ERROR_GEN_FAILURE, EIO},
};

// The Win32 error behind the errno this thread was last given, so that a
// message made after the failure can still tell why a file was refused.
struct LastTranslation {
  DWORD error = ERROR_SUCCESS;
  int number = 0;
};
thread_local LastTranslation lastTranslation;

void Translate(DWORD error) {
  errno = ErrnoFor(error);
  lastTranslation = {error, errno};
}

}  // namespace

int ErrnoFor(DWORD error) {
  for (const ErrnoOf& entry : kErrnoOf)
    if (entry.error == error) return entry.number;
  return error == ERROR_SUCCESS ? 0 : EIO;
}

bool FailFromLastError() {
  Translate(::GetLastError());
  return false;
}

void SetLastErrorAndErrno(DWORD error) {
  ::SetLastError(error);
  Translate(error);
}

bool FromFileInUse(int number) {
  if (number == 0 || lastTranslation.number != number) return false;
  switch (lastTranslation.error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
      return true;
    default:
      return false;
  }
}

}  // namespace os::win32
