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

}  // namespace os
