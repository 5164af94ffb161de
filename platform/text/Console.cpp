#include "platform/text/Console.h"

#include "OsConsole.h"

bool StandardErrorIsTerminal() { return os::IsTerminal(2); }

void ReportBrokenPipesAsWriteErrors() { os::PrepareConsoleOutput(); }
