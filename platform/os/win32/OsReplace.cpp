#include "OsReplace.h"

#include <windows.h>

#include "ReplaceParts.h"
#include "Wide.h"

namespace os {

namespace {

// "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share\x" -> "\\server\share\x".
std::wstring WithoutLongPrefix(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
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

namespace internal {

bool FolderNames(const std::string& folder, std::vector<std::string>& names) {
  std::string pattern = folder;
  if (!pattern.empty() && !IsSeparator(pattern.back())) pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW entry;
  HANDLE search = ::FindFirstFileExW(win32::WidePath(pattern.c_str()).c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(win32::Utf8(name.c_str()));
  } while (::FindNextFileW(search, &entry));
  ::FindClose(search);
  return true;
}

// MoveFileExW and ReplaceFileW write a move through to the disk themselves.
void SyncFolder(const std::string&) {}

long OwnProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace internal

}  // namespace os
