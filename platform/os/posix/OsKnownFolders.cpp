/*
 * Picks the documents folder: XDG_DOCUMENTS_DIR unchecked when set, else Documents under HOME if
 * that is a folder, else HOME, else an empty string.
 */
#include <cstdlib>
#include <string>

#include "OsFolder.h"
#include "OsPath.h"

namespace os {

std::string DocumentsFolder() {
  const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
  if (documents != nullptr && *documents != '\0') return documents;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return "";
  const std::string conventional = std::string(home) + "/Documents";
  return IsFolder(conventional) ? conventional : home;
}

}  // namespace os
