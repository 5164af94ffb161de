#include "OsPath.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace os {

bool FullPathName(const char* name, std::string& full) {
  if (name == nullptr || *name == '\0') {
    errno = ENOENT;
    return false;
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(name, error);
  if (error) {
    errno = error.value();
    return false;
  }
  full = absolute.lexically_normal().string();
  return true;
}

bool SetCurrentFolder(const char* folder) { return ::chdir(folder) == 0; }

}  // namespace os
