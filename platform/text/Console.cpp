#include "platform/text/Console.h"

#include <unistd.h>

#include <csignal>

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

void ReportBrokenPipesAsWriteErrors() { std::signal(SIGPIPE, SIG_IGN); }
