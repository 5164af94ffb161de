#include "platform/text/FileIdentity.h"

#include <sys/stat.h>

namespace {

FileIdentity IdentityOfStatus(const struct stat& status) {
  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  identity.known = true;
  identity.regular = S_ISREG(status.st_mode);
  return identity;
}

}  // namespace

FileIdentity IdentityOfDescriptor(int fd) {
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) return {};
  return IdentityOfStatus(status);
}

FileIdentity IdentityOfPath(const char* path) {
  struct stat status {};
  if (path == nullptr || ::stat(path, &status) != 0) return {};
  return IdentityOfStatus(status);
}
