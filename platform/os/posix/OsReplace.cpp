#include "OsReplace.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "OsEnv.h"
#include "ReplaceParts.h"

namespace os {

std::string ReplaceTarget(const char* path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path, nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : std::string(path);
}

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace internal {

namespace {

struct CloseFolder {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

bool FolderNames(const std::string& folder, std::vector<std::string>& names) {
  std::unique_ptr<DIR, CloseFolder> dir(::opendir(folder.c_str()));
  if (!dir) return false;
  while (const struct dirent* entry = ::readdir(dir.get()))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  return true;
}

void SyncFolder(const std::string& folder) {
  Env& env = CurrentEnv();
  const int fd = env.Open(folder.c_str(), OpenMode{});
  if (fd < 0) return;
  env.Sync(fd);
  env.Close(fd);
}

long OwnProcessId() { return static_cast<long>(::getpid()); }

bool IsSeparator(char c) { return c == '/'; }

}  // namespace internal

}  // namespace os
