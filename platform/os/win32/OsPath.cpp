/*
 * Resolves names and folders through the wide Windows calls, taking and returning UTF-8.
 */
#include "OsPath.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "Errors.h"
#include "Wide.h"

namespace os {

bool FullPathName(const char* name, std::string& full) {
  if (name == nullptr || *name == '\0') {
    win32::SetLastErrorAndErrno(ERROR_INVALID_NAME);
    return false;
  }
  const std::wstring wide = win32::Wide(name);
  std::wstring result(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(result.size()), result.data(), nullptr);
    if (length == 0) return win32::FailFromLastError();
    // On success the length leaves out the terminator; when the buffer is too small it includes
    // it. A 300-character result first returns 301, the buffer grows to 301, and the next call
    // returns 300, which fits. Looping covers a current folder that changes between calls.
    if (length < result.size()) {
      full = win32::Utf8(result.data(), length);
      return true;
    }
    result.resize(length);  // the answer needs this many characters, its end included
  }
}

bool SetCurrentFolder(const char* folder) {
  return ::SetCurrentDirectoryW(win32::WidePath(folder).c_str()) ? true : win32::FailFromLastError();
}

std::string DocumentsFolder() {
  PWSTR folder = nullptr;
  std::string documents;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &folder)))
    documents = win32::Utf8(folder);
  ::CoTaskMemFree(folder);
  return documents;
}

}  // namespace os
