/*
 * Picks the temporary folder: TMPDIR when set and not empty, otherwise /tmp, without trailing
 * slashes.
 */
#include "OsTemp.h"

#include <cstdlib>

namespace os {

bool TempFolder(std::string& folder) {
  const char* tmpdir = std::getenv("TMPDIR");
  folder = (tmpdir != nullptr && *tmpdir != '\0') ? tmpdir : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();  // "/" stays whole
  return true;
}

}  // namespace os
