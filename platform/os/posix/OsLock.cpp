#include "OsLock.h"

#include <sys/utsname.h>

namespace os {

// fcntl grants a write lock only through a descriptor open for writing.
bool CanLockExclusively(int fd) { return IsOpenForWriting(fd); }

bool OsVersion(std::string& version) {
  struct utsname name;
  if (::uname(&name) != 0) return false;
  version = std::string(name.sysname) + " " + name.release;
  return true;
}

}  // namespace os
