// What every OS shares above its Env for names and folders: the full path of
// a name, the current folder, a name's links followed, a folder's entries
// and a new temporary file (OsPath.h, OsFolder.h, OsTemp.h).
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "OsEnv.h"
#include "OsFolder.h"
#include "OsPath.h"
#include "OsReplace.h"
#include "OsTemp.h"
#include "ReplaceParts.h"

namespace os {

namespace {

// `folder` and `rest` joined by one separator.
std::string Joined(const std::string& folder, const std::string& rest, char separator) {
  if (rest.empty()) return folder;
  if (!folder.empty() && internal::IsSeparator(folder.back())) return folder + rest;
  return folder + separator + rest;
}

}  // namespace

bool FullPathName(const char* name, std::string& full) {
  return CurrentEnv().FullPath(name != nullptr ? name : "", full);
}

bool SetCurrentFolder(const char* folder) { return CurrentEnv().SetCurrentFolder(folder); }

bool ResolvedPath(const char* name, std::string& resolved) {
  std::string full;
  if (!FullPathName(name, full)) return false;
  Env& env = CurrentEnv();
  // The longest leading part that exists, its links followed, and the rest
  // as written.
  std::string existing = full, rest;
  char joint = '/';  // the separator before the rest
  for (;;) {
    std::string real;
    if (env.RealPath(existing.c_str(), real)) {
      resolved = Joined(real, rest, joint);
      return true;
    }
    if (errno != ENOENT && errno != ENOTDIR) return false;
    std::string folder = FolderOf(existing);
    if (folder == existing || folder == ".") {  // not even the root is there (a drive that is not)
      resolved = full;
      return true;
    }
    std::size_t part = existing.size();
    while (part > 0 && !internal::IsSeparator(existing[part - 1])) --part;
    rest = Joined(existing.substr(part), rest, joint);
    if (part > 0) joint = existing[part - 1];
    existing = std::move(folder);
  }
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
  return CurrentEnv().ListFolder(folder.c_str(), names);
}

bool IsFolder(const std::string& name) {
  FileStatus status;
  return CurrentEnv().PathStatus(name.c_str(), status) && status.folder;
}

bool CreateFolders(const std::string& folder) {
  if (IsFolder(folder)) return true;
  const std::string above = FolderOf(folder);
  if (above != folder && above != "." && !CreateFolders(above)) return false;
  if (CurrentEnv().MakeFolder(folder.c_str())) return true;
  const int error = errno;
  if (IsFolder(folder)) return true;  // made meanwhile
  errno = error;
  return false;
}

bool SameFolder(const std::string& first, const std::string& second) {
  FileStatus a, b;
  Env& env = CurrentEnv();
  return env.PathStatus(first.c_str(), a) && env.PathStatus(second.c_str(), b) && a.folder && b.folder &&
         a.identified && b.identified && a.device == b.device && a.file == b.file;
}

bool MakeTempFile(const std::string& folder, const char* prefix, std::string& name) {
  return CurrentEnv().MakeTempFile(folder.c_str(), prefix, name);
}

}  // namespace os
