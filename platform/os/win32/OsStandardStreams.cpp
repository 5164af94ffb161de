#include "OsStandardStreams.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "OsConsole.h"
#include "Wide.h"

namespace os {

namespace {

HANDLE StandardHandle(int stream) { return ::GetStdHandle(stream == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE); }

// Long texts go to the console in pieces of at most this many UTF-16 units
// (older consoles refused a write of more than 64 KB), never splitting a
// surrogate pair.
constexpr std::size_t kConsoleChunk = 8192;

}  // namespace

bool WriteStandard(int stream, std::string_view text) {
  std::FILE* file = stream == 1 ? stdout : stderr;
  if (!IsTerminal(stream)) return std::fwrite(text.data(), 1, text.size(), file) == text.size();
  std::fflush(file);
  const std::wstring wide = win32::Wide(std::string(text));
  for (std::size_t at = 0; at < wide.size();) {
    DWORD written = 0;
    std::size_t count = std::min(kConsoleChunk, wide.size() - at);
    if (count > 1 && at + count < wide.size() && IS_HIGH_SURROGATE(wide[at + count - 1])) --count;
    if (!::WriteConsoleW(StandardHandle(stream), wide.data() + at, static_cast<DWORD>(count), &written, nullptr) ||
        written == 0) {
      errno = EIO;
      return false;
    }
    at += written;
  }
  return true;
}

}  // namespace os
