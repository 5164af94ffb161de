/*
 * Gives the temporary folder in UTF-8 without its closing backslash: "C:\Temp\" becomes "C:\Temp",
 * while a drive's root stays as it is.
 */
#include "OsTemp.h"

#include <windows.h>

#include "Errors.h"
#include "Wide.h"

namespace os {

bool TempFolder(std::string& folder) {
  wchar_t path[MAX_PATH + 2];
  const DWORD length = ::GetTempPathW(MAX_PATH + 2, path);
  if (length == 0 || length > MAX_PATH + 1) return win32::FailFromLastError();
  folder = win32::Utf8(path, length);
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();  // keep "C:\" whole
  return true;
}

}  // namespace os
