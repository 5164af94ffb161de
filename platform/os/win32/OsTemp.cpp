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

bool MakeTempFile(const std::string& folder, const char* prefix, std::string& name) {
  if (folder.empty()) {
    win32::SetLastErrorAndErrno(ERROR_PATH_NOT_FOUND);
    return false;
  }
  wchar_t result[MAX_PATH];
  const std::wstring wideFolder = win32::Wide(folder);
  const std::wstring widePrefix = win32::Wide(prefix != nullptr ? prefix : "");
  if (::GetTempFileNameW(wideFolder.c_str(), widePrefix.c_str(), 0, result) == 0) return win32::FailFromLastError();
  name = win32::Utf8(result);
  return true;
}

}  // namespace os
