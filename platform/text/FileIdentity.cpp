#include "platform/text/FileIdentity.h"

#include "OsFile.h"

FileIdentity IdentityOfDescriptor(int fd) {
  FileIdentity identity;
  os::FileStatus status;
  if (fd < 0 || !os::StatusOfFile(fd, status) || !status.identified) return identity;
  identity.device = status.device;
  identity.file = status.file;
  identity.known = true;
  identity.regular = status.regular;
  return identity;
}
