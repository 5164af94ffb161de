#include "OsReplace.h"

#include "ReplaceParts.h"

namespace os {

std::string FolderOf(const std::string& path) {
  const std::string::size_type separator = path.find_last_of("\\/");
  const bool drive = path.size() >= 2 && path[1] == ':';
  if (separator == std::string::npos) return drive ? path.substr(0, 2) : ".";
  if (separator == 0 || (drive && separator == 2)) return path.substr(0, separator + 1);  // "\" or "C:\"
  return path.substr(0, separator);
}

namespace internal {

// Windows offers a program no sync of a folder's entries: a rename is asked
// to be written through (MOVEFILE_WRITE_THROUGH), and ReplaceFileW is as
// durable as the file system makes it (NTFS journals it).
bool SyncFolder(const std::string&) { return true; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace internal

}  // namespace os
