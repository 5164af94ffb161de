#include "OsReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "OsFile.h"

namespace os {
namespace {

// Writes a folder's entries through to the device; keeps errno of a failure.
bool SyncPath(const char* path) {
  int fd = OpenFile(path, OpenMode{});
  if (fd < 0) return false;
  bool synced = SyncFile(fd);
  int saved = errno;
  CloseFile(fd);
  errno = saved;
  return synced;
}

// Gives the temporary file the mode and owner of the file it replaces.
bool TakeOverAttributes(const char* temp, const char* target) {
  struct stat old_status;
  if (::stat(target, &old_status) != 0) return true;  // a new file keeps the default
  if (::faccessat(AT_FDCWD, target, W_OK, AT_EACCESS) != 0) return false;
  if (::chown(temp, old_status.st_uid, old_status.st_gid) != 0) {
    // Only a privileged process may give a file away; others keep their own.
  }
  return ::chmod(temp, old_status.st_mode & 07777) == 0;
}

}  // namespace

std::string ReplaceTarget(const char* path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string(path);
}

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool ReplaceFile(const char* temp, const char* target) {
  if (!TakeOverAttributes(temp, target)) return false;
  if (!RenameFile(temp, target)) return false;
  // Syncing the folder makes the rename itself durable; when that fails the
  // new content is already in place, so it is not reported.
  SyncPath(FolderOf(target).c_str());
  return true;
}

}  // namespace os
