#include "OsConsole.h"

#include <windows.h>

#include <csignal>

namespace os {

bool IsTerminal(int stream) {
  static const DWORD kStreams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  if (stream < 0 || stream > 2) return false;
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(kStreams[stream]), &mode) != 0;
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
