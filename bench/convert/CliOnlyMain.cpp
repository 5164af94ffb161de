// The command line alone, without the window's libraries: the same code as
// `icdconvert convert`, so the benchmark can show what the conversion itself
// costs apart from the start-up of a GUI program.
#include "cli/CommandLine.h"

int main(int argc, char** argv) { return RunCommandLine(argc, argv); }
