#include "platform/text/FileIdentity.h"

#include <sys/stat.h>

namespace {

FileIdentity IdentityOfStatus(const struct stat& status) {
  FileIdentity identity;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  identity.known = true;
  identity.regular = S_ISREG(status.st_mode);
  identity.size = static_cast<std::uint64_t>(status.st_size);
  identity.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  identity.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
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
  if (::stat(path, &status) != 0) return {};
  return IdentityOfStatus(status);
}
