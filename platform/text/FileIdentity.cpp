/*
 * Turns a descriptor's or a path's file status into a FileIdentity. A failed query keeps only its
 * errno, and a stream without an identity stays at the defaults, so the two cases differ by the
 * error field.
 */
#include "platform/text/FileIdentity.h"

#include <cerrno>

#include "OsFile.h"

namespace {

FileIdentity IdentityOfStatus(const os::FileStatus& status) {
  FileIdentity identity;
  // Leaves known unset, so device and file numbers that were not filled in are not presented as an
  // identity.
  if (!status.identified) return identity;
  identity.device = status.device;
  identity.file = status.file;
  identity.known = true;
  identity.regular = status.regular;
  identity.size = static_cast<std::uint64_t>(status.size);
  identity.modifiedSeconds = status.modifiedSeconds;
  identity.modifiedNanoseconds = status.modifiedNanoseconds;
  return identity;
}

FileIdentity Unexamined(int error) {
  FileIdentity identity;
  identity.error = error;
  return identity;
}

}  // namespace

FileIdentity IdentityOfDescriptor(int fd) {
  os::FileStatus status;
  if (fd < 0) return Unexamined(EBADF);
  if (!os::StatusOfFile(fd, status)) return Unexamined(errno);
  return IdentityOfStatus(status);
}

FileIdentity IdentityOfPath(const char* path) {
  os::FileStatus status;
  if (!os::StatusOfPath(path, status)) return Unexamined(errno);
  return IdentityOfStatus(status);
}
