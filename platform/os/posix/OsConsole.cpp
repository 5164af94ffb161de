/*
 * Answers questions about the terminal and sets how the process treats signals; LeaveOwnConsole
 * has nothing to do here.
 */
#include "OsConsole.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <initializer_list>

namespace os {

bool IsTerminal(int stream) { return ::isatty(stream) == 1; }

int TerminalColumns(int stream) {
  struct winsize size {};
  if (::ioctl(stream, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

// With SIGPIPE ignored, a write to a pipe without a reader fails with EPIPE instead of ending the
// process.
void PrepareConsoleOutput() { std::signal(SIGPIPE, SIG_IGN); }

void OnStopSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns with EINTR
  for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

void LeaveOwnConsole() {}

}  // namespace os
