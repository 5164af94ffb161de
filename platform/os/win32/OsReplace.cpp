#include "OsReplace.h"

#include <windows.h>

#include "Errors.h"
#include "Wide.h"

// windows.h names the Win32 call of this name; ours is os::ReplaceFile.
#undef ReplaceFile

namespace os {

namespace {

// Another program may hold the target open without letting others replace
// it (an editor, a virus scanner looking at the new file): the move is
// tried again for about a second before the save gives up.
constexpr int kMoveTries = 20;
constexpr DWORD kPauseBetweenTries = 50;  // milliseconds

bool HeldByAnotherProgram(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share\x" -> "\\server\share\x".
std::wstring WithoutLongPrefix(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

// A target that exists must be one that may be written: a read-only file is
// refused as opening it for writing would be.
bool TargetMayBeWritten(const std::wstring& target, DWORD& attributes) {
  attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // a new file
  if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0) return true;
  win32::SetLastErrorAndErrno(ERROR_ACCESS_DENIED);
  return false;
}

}  // namespace

std::string ReplaceTarget(const char* path) {
  HANDLE file = ::CreateFileW(win32::WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  if (length >= final.size()) {
    final.resize(length);
    length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
  }
  ::CloseHandle(file);
  if (length == 0 || length >= final.size()) return path;
  final.resize(length);
  return win32::Utf8(WithoutLongPrefix(final).c_str());
}

std::string FolderOf(const std::string& path) {
  const std::string::size_type separator = path.find_last_of("\\/");
  const bool drive = path.size() >= 2 && path[1] == ':';
  if (separator == std::string::npos) return drive ? path.substr(0, 2) : ".";
  if (separator == 0 || (drive && separator == 2)) return path.substr(0, separator + 1);  // "\" or "C:\"
  return path.substr(0, separator);
}

bool ReplaceFile(const char* temp, const char* target) {
  const std::wstring from = win32::WidePath(temp);
  const std::wstring to = win32::WidePath(target);
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  if (!TargetMayBeWritten(to, attributes)) return false;
  // The new file keeps the old one's attributes (hidden, archive, ...).
  if (attributes != INVALID_FILE_ATTRIBUTES) ::SetFileAttributesW(from.c_str(), attributes);
  for (int attempt = 1;; ++attempt) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = ::GetLastError();
    if (!HeldByAnotherProgram(error) || attempt == kMoveTries) {
      win32::SetLastErrorAndErrno(error);
      return false;
    }
    ::Sleep(kPauseBetweenTries);
  }
}

}  // namespace os
