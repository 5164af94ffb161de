#include "OsConsole.h"

#include <unistd.h>

#include <csignal>

namespace os {

bool IsTerminal(int stream) { return ::isatty(stream) == 1; }

void PrepareConsoleOutput() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace os
