// The C run-time's error number for a Win32 error, so that callers written
// against errno (ENOENT, EACCES, ENOSPC, ...) sort Windows failures the same
// way as POSIX ones, while the Win32 code itself stays the last error.
#pragma once

#include <windows.h>

namespace os::win32 {

int ErrnoFor(DWORD error);

// Sets errno from the calling thread's last Win32 error; returns false so a
// failing call can end in `return FailFromLastError();`.
bool FailFromLastError();

// Sets both the last Win32 error and its errno.
void SetLastErrorAndErrno(DWORD error);

// True when `number` is the errno this thread was last given by the two
// calls above and it came from a file that another program holds open (a
// sharing or lock violation, or a replaced file that could not be removed).
bool FromFileInUse(int number);

}  // namespace os::win32
