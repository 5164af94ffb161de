// Program entry of icdconvert: `convert`, `--help` and `--version` go to the
// command line. The window is not part of this build yet, so starting the
// program without those prints a note and the usage.
#include <cstdio>

#include "cli/CommandLine.h"

int main(int argc, char** argv) {
  if (IsCommandLineRequest(argc, argv)) return RunCommandLine(argc, argv);
  std::fprintf(stderr, "icdconvert: the window is not available in this build; use the command line.\n\n%s",
               CommandLineUsage().c_str());
  return 2;
}
