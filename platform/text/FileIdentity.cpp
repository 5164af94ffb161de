#include "platform/text/FileIdentity.h"

#include <sys/stat.h>

FileIdentity IdentityOfDescriptor(int fd) {
  FileIdentity identity;
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) return identity;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  identity.known = true;
  identity.regular = S_ISREG(status.st_mode);
  return identity;
}
