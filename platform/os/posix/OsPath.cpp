/*
 * Makes names absolute, changes the current folder and picks the documents folder from the
 * environment.
 */
#include "OsPath.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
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
  // Removes "." and ".." from the text without looking at links: "/a/b/../c" becomes "/a/c".
  full = absolute.lexically_normal().string();
  return true;
}

bool SetCurrentFolder(const char* folder) { return ::chdir(folder) == 0; }

std::string DocumentsFolder() {
  const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
  if (documents != nullptr && *documents != '\0') return documents;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return "";
  const std::string conventional = std::string(home) + "/Documents";
  struct stat status {};
  // HOME itself is the fallback when its Documents entry is missing or is no folder.
  return ::stat(conventional.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? conventional : home;
}

}  // namespace os
