#include "OsReplace.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "OsFile.h"

namespace os {
namespace {

// Writes a file's (or a folder's) data through to the device; keeps errno of
// a failure.
bool SyncPath(const char* path) {
  int fd = OpenFile(path, OpenMode{});
  if (fd < 0) return false;
  bool synced = SyncFile(fd);
  int saved = errno;
  CloseFile(fd);
  errno = saved;
  return synced;
}

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReplaceFile(const char* temp, const char* target) {
  struct stat old_status;
  if (::stat(target, &old_status) == 0 && ::chmod(temp, old_status.st_mode & 07777) != 0) return false;
  if (!SyncPath(temp)) return false;
  if (!RenameFile(temp, target)) return false;
  // Syncing the folder makes the rename itself durable; when that fails the
  // new content is already in place, so it is not reported.
  SyncPath(FolderOf(target).c_str());
  return true;
}

}  // namespace os
