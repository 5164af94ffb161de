#include "OsReplace.h"

#include <cerrno>

#include "OsEnv.h"
#include "ReplaceParts.h"

namespace os {

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace internal {

namespace {

// The errors of a folder this process may not open for reading (its renames
// are as durable as the system makes them) or of a file system that syncs no
// folder: nothing this program can make durable.
bool CannotSync(int error) {
  return error == EACCES || error == EPERM || error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP;
}

}  // namespace

bool SyncFolder(const std::string& folder) {
  Env& env = CurrentEnv();
  const int fd = env.Open(folder.c_str(), OpenMode{});
  if (fd < 0) return CannotSync(errno);
  const bool synced = env.Sync(fd) || CannotSync(errno);
  const int error = errno;
  env.Close(fd);  // open for reading only: its close has nothing to report
  errno = error;
  return synced;
}

bool IsSeparator(char c) { return c == '/'; }

}  // namespace internal

}  // namespace os
