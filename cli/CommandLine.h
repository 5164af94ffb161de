// RunCommandLine: the program's headless front end.
//
//   icdconvert convert --input IN --output OUT --report REPORT ...   run a conversion
//   icdconvert --help | --version
//
// Exit codes: 0 when the run completes (the report is printed on standard
// output, with plain line ends, unless standard output is the output or the
// report file: then on standard error), 1 when the run fails (one line on
// standard error: the message, then the call path), 2 for bad usage (what is
// wrong and the usage on standard error; no file is touched), 128 + the
// signal's number when SIGINT or SIGTERM stopped the run (the output keeps
// whole records only, the report is left empty, standard error says how many
// records were written). A record cut short at the end of the input is named
// on standard error.
#ifndef ICD_CLI_COMMANDLINE_H
#define ICD_CLI_COMMANDLINE_H

#include <string>

int RunCommandLine(int argc, char** argv);

// True when the arguments are for the command line (convert, --help,
// --version) rather than for the window.
bool IsCommandLineRequest(int argc, char** argv);

// The usage summary printed with --help and after bad usage.
std::string CommandLineUsage();

#endif  // ICD_CLI_COMMANDLINE_H
