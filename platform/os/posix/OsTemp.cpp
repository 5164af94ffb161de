#include "OsTemp.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace os {

bool TempFolder(std::string& folder) {
  const char* tmpdir = std::getenv("TMPDIR");
  folder = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  return true;
}

bool MakeTempFile(const std::string& folder, const char* prefix, std::string& name) {
  if (folder.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string pattern = folder;
  if (pattern.back() != '/') pattern += '/';
  if (prefix != nullptr) pattern += prefix;
  pattern += "XXXXXX";
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back('\0');
  int fd = ::mkstemp(text.data());
  if (fd < 0) return false;
  ::close(fd);
  name = text.data();
  return true;
}

}  // namespace os
