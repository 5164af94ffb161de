#include "Wide.h"

#include <windows.h>

#include <climits>

namespace os::win32 {

namespace {

// Names shorter than this work without the long-name prefix.
constexpr std::size_t kClassicPathLimit = MAX_PATH - 12;  // room for an 8.3 name appended by Windows

bool StartsWith(const std::wstring& text, const wchar_t* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::wstring Wide(const char* utf8) { return Wide(std::string(utf8 != nullptr ? utf8 : "")); }

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf8.size());
  // Text that is no UTF-8 (a name an older program kept in the ANSI code
  // page) is read in that code page, where every byte is a character.
  UINT codePage = CP_UTF8;
  DWORD flags = MB_ERR_INVALID_CHARS;
  int length = ::MultiByteToWideChar(codePage, flags, utf8.data(), size, nullptr, 0);
  if (length == 0) {
    codePage = CP_ACP;
    flags = 0;
    length = ::MultiByteToWideChar(codePage, flags, utf8.data(), size, nullptr, 0);
  }
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(codePage, flags, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8(const wchar_t* wide) { return wide == nullptr ? std::string() : Utf8(wide, ::wcslen(wide)); }

std::string Utf8(const wchar_t* wide, std::size_t length) {
  if (length == 0 || length > INT_MAX) return {};
  const int size = static_cast<int>(length);
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

std::wstring WidePath(const char* utf8) {
  std::wstring name = Wide(utf8);
  // A short name may be short only as given (relative to a deep current
  // folder): the full name decides.
  if (name.empty() || StartsWith(name, L"\\\\?\\")) return name;
  const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return name;  // the file call reports the problem
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed || length < kClassicPathLimit) return name;
  full.resize(length);
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
  return L"\\\\?\\" + full;
}

}  // namespace os::win32
