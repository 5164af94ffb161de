// Program entry of icdconvert. `convert`, `--help` and `--version` run on the
// command line in this process, which loads no window libraries, so a
// conversion stays small and starts fast. No arguments, or a settings file to
// open, are for the window: the window program is started in this process's
// place with the same arguments. When it cannot be started, one line on
// standard error says why and the program exits 1. Anything else (an unknown
// option) is bad usage: one line on standard error, exit status 2, and no
// window. Arguments are UTF-8 texts on every OS (on Windows taken from the
// wide command line).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "OsArguments.h"
#include "WindowArguments.h"
#include "WindowProgram.h"
#include "cli/CommandLine.h"
#include "cli/Version.h"

int main(int argc, char** argv) {
  os::ProgramArguments arguments(argc, argv);
  argc = arguments.Count();
  argv = arguments.Values();
  if (IsCommandLineRequest(argc, argv)) return RunCommandLine(argc, argv);
  if (const WindowArguments read = ReadWindowArguments(argc, argv); !read.error.empty()) {
    std::fprintf(stderr, "%s\n", WindowUsageLine(read.error).c_str());
    return 2;
  }
  StartWindowProgram(argv);
  std::fprintf(stderr, "%s: cannot start the window program %s: %s\n", ICD_PROGRAM_NAME, ICD_WINDOW_PROGRAM,
               std::strerror(errno));
  return 1;
}
