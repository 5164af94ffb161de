// Program entry of icdconvert. `convert`, `--help` and `--version` run on the
// command line in this process, which loads no window libraries, so a
// conversion stays small and starts fast. No arguments, or a settings file to
// open, are for the window: the window program is started in this process's
// place with the same arguments. When it cannot be started, one line on
// standard error says why and the program exits 1. Anything else (an unknown
// option) is bad usage: one line on standard error, exit status 2, and no
// window. On Windows, a console opened for this process alone (a
// double-click in Explorer) is let go before the window program starts, so
// no empty console window stays behind the window. Arguments are UTF-8 texts
// on every OS (on Windows taken from the wide command line). An exception
// that nothing else caught ends as one line and exit 1 (RunGuarded).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "OsArguments.h"
#include "OsConsole.h"
#include "WindowArguments.h"
#include "WindowProgram.h"
#include "cli/CommandLine.h"
#include "platform/text/ConsoleOutput.h"
#include "cli/LastResort.h"
#include "cli/Version.h"

int main(int argc, char** argv) {
  return RunGuarded([&] {
    os::ProgramArguments arguments(argc, argv);
    const int count = arguments.Count();
    char** values = arguments.Values();
    if (IsCommandLineRequest(count, values)) return RunCommandLine(count, values);
    if (const WindowArguments read = ReadWindowArguments(count, values); !read.error.empty()) {
      Print(stderr, "%s\n", WindowUsageLine(read.error).c_str());
      return 2;
    }
    os::LeaveOwnConsole();  // started from Explorer: no empty console behind the window
    StartWindowProgram(values);
    Print(stderr, "%s: cannot start the window program %s: %s\n", ICD_PROGRAM_NAME, ICD_WINDOW_PROGRAM,
                 std::strerror(errno));
    return 1;
  });
}
