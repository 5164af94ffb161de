/*
 * Asks the shell for the user's Documents folder and returns it in UTF-8, or an empty string when
 * the shell fails.
 */
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "OsPath.h"
#include "Wide.h"

namespace os {

std::string DocumentsFolder() {
  PWSTR folder = nullptr;
  std::string documents;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &folder)))
    documents = win32::Utf8(folder);
  ::CoTaskMemFree(folder);
  return documents;
}

}  // namespace os
