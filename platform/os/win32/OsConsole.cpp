#include "OsConsole.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "Wide.h"

namespace os {

namespace {

HANDLE StandardHandle(int stream) {
  static const DWORD kStreams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  return stream < 0 || stream > 2 ? INVALID_HANDLE_VALUE : ::GetStdHandle(kStreams[stream]);
}

// Long texts go to the console in pieces of at most this many UTF-16 units
// (older consoles refused a write of more than 64 KB), never splitting a
// surrogate pair.
constexpr std::size_t kConsoleChunk = 8192;

}  // namespace

bool IsTerminal(int stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(StandardHandle(stream), &mode) != 0;
}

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

int TerminalColumns(int stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(StandardHandle(stream), &info)) return 0;
  return info.srWindow.Right - info.srWindow.Left + 1;
}

// Windows has no broken-pipe signal: such a write already fails. The
// console shows what the program writes in UTF-8.
void PrepareConsoleOutput() { ::SetConsoleOutputCP(CP_UTF8); }

// The C run time turns Ctrl-C and Ctrl-Break on a console into SIGINT and
// SIGBREAK; Windows sends no SIGTERM.
void OnStopSignals(void (*handler)(int)) {
  std::signal(SIGINT, handler);
  std::signal(SIGBREAK, handler);
  std::signal(SIGTERM, handler);
}

void LeaveOwnConsole() {
  DWORD processes[2];
  if (::GetConsoleProcessList(processes, 2) == 1) ::FreeConsole();
}

}  // namespace os
