// One implementation for every system: std::filesystem lists a folder through
// the system's own calls (the wide ones on Windows, given a path made from
// UTF-8).
#include "OsFolder.h"

#include <filesystem>
#include <system_error>

#include "OsError.h"

namespace os {

bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  names.clear();
  std::error_code error;
  fs::directory_iterator entry(fs::path(std::u8string(folder.begin(), folder.end())), error), end;
  for (; !error && entry != end; entry.increment(error)) {
    const std::u8string name = entry->path().filename().u8string();
    names.emplace_back(name.begin(), name.end());
  }
  if (error) SetLastErrorCode(error.value());
  return !error;
}

namespace {

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

bool IsFolder(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_directory(PathOf(name), error);
}

bool CreateFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(PathOf(folder), error);
  if (error) SetLastErrorCode(error.value());  // (a file of that name is an error too)
  return !error && IsFolder(folder);
}

bool SameFolder(const std::string& first, const std::string& second) {
  std::error_code error;
  return IsFolder(first) && IsFolder(second) && std::filesystem::equivalent(PathOf(first), PathOf(second), error);
}

}  // namespace os
