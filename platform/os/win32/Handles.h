// The Win32 file handles behind the small numbers that the os interface calls
// descriptors.
//
// Guarantees: a new descriptor is the lowest free number from 3 up; 0, 1 and
// 2 stand for the process's standard input, output and error (they can be
// examined and written, never closed here). Each descriptor remembers how it
// was opened (for writing, appending). The table is safe to use from several
// threads; a descriptor itself belongs to one user at a time, as on POSIX.
#pragma once

#include <windows.h>

namespace os::win32 {

struct OpenHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  bool write = false;
  bool append = false;
  bool noWaitPipe = false;  // a pipe opened not to wait (OpenMode::noWait): reads look before they read
};

// Registers an open handle and returns its descriptor.
int AddHandle(const OpenHandle& open);
// The handle of a descriptor; false (errno EBADF) when there is none.
bool FindHandle(int fd, OpenHandle& open);
// Takes the handle out of the table (the caller closes it); false (errno
// EBADF) for a descriptor that is not open or is a standard stream.
bool TakeHandle(int fd, OpenHandle& open);

}  // namespace os::win32
