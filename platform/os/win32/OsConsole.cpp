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

}  // namespace

bool IsTerminal(int stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(StandardHandle(stream), &mode) != 0;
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
