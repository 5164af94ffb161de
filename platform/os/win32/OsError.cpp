/*
 * Bridges system error numbers and text. The code side passes the thread's last error through as
 * an int, while the text side asks Windows for a message, or strerror for an errno value.
 */
#include "OsError.h"

#include <windows.h>

#include <cstring>

#include "Errors.h"
#include "Wide.h"

namespace os {

int LastErrorCode() { return static_cast<int>(::GetLastError()); }

void SetLastErrorCode(int code) { ::SetLastError(static_cast<DWORD>(code)); }

std::string ErrorText(int code) {
  if (code == 0) return "No system error recorded.";
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // Windows ends its messages with a line break, so the tail is trimmed below. A code without a
  // message leaves the text empty and gives, for 99999, "Unknown system error 99999."
  std::string text = length > 0 ? win32::Utf8(buffer, length) : std::string();
  if (buffer != nullptr) ::LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  if (text.empty()) return "Unknown system error " + std::to_string(code) + ".";
  return text;
}

bool FileInUse(int number) { return win32::FromFileInUse(number); }

std::string ErrnoText(int number) {
  return FileInUse(number) ? "the file is in use by another program" : std::strerror(number);
}

}  // namespace os
