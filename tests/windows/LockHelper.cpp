// The other process of the lock tests: opens FILE through the library and
// does one thing with it, answering by its exit code.
//   try-read, try-write  1 when the whole-file lock of that kind is granted, else 0
//   lock-write           waits for the whole-file WRITE lock, then exits 7
//   read                 1 when the first byte can be read, 0 when the system refuses
#include <cstring>

#include "OsFile.h"
#include "ZdException.h"
#include "ZdIO.h"
#include "ZdIOLock.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const char* file = argv[1];
  const char* action = argv[2];
  try {
    ZdIOSystem::SetOSCapabilities();
    if (std::strcmp(action, "read") == 0) {
      const int fd = os::OpenFile(file, os::OpenMode{});
      char byte = 0;
      const bool read = fd >= 0 && os::ReadFileAt(fd, 0, &byte, 1) == 1;
      os::CloseFile(fd);
      return read ? 1 : 0;
    }
    ZdIO io(file, ZDIO_OPEN_READ | ZDIO_OPEN_WRITE);
    if (std::strcmp(action, "try-read") == 0) return io.TryLock(ZDIO_LOCK_READ, uint64_t{0}, uint64_t{0}) ? 1 : 0;
    if (std::strcmp(action, "try-write") == 0) return io.TryLock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0}) ? 1 : 0;
    if (std::strcmp(action, "lock-write") == 0) {
      io.Lock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0});
      return 7;
    }
  } catch (ZdException&) {
    return 3;
  }
  return 2;
}
