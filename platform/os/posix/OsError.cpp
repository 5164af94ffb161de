#include "OsError.h"

#include <cerrno>
#include <cstring>

namespace os {

int LastErrorCode() { return errno; }

void SetLastErrorCode(int code) { errno = code; }

std::string ErrorText(int code) {
  if (code == 0) return "No system error recorded.";
  char buffer[512];
  // GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  if (text == nullptr || *text == '\0') return "Unknown system error " + std::to_string(code) + ".";
  return text;
}

// POSIX has no sharing modes: a file open elsewhere never refuses a caller.
bool FileInUse(int) { return false; }

std::string ErrnoText(int number) { return ErrorText(number); }

}  // namespace os
