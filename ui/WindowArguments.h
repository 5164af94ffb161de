// What the window takes on its command line: nothing, or the name of one
// settings file to open. An argument that begins with "-" is an option, and
// the window knows none (`--` ends the options, for a file whose name begins
// with "-"). Both `icdconvert` and the window program ask this before any
// window opens, so that a mistyped option in a scheduled task is one line on
// standard error and exit status 2, never a window or a dialog.
#pragma once

#include <cstring>
#include <string>

struct WindowArguments {
  std::string error;  // what is wrong, for bad usage; empty when all is well
  int file = 0;       // the index of the settings file's argument; 0: none
};

inline WindowArguments ReadWindowArguments(int argc, char** argv) {
  WindowArguments read;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (options && std::strcmp(argument, "--") == 0) {
      options = false;
    } else if (options && argument[0] == '-' && argument[1] != '\0') {
      read.error = std::string("unknown option '") + argument + "'";
      return read;
    } else if (read.file != 0) {
      read.error = std::string("more than one settings file given ('") + argument + "')";
      return read;
    } else {
      read.file = i;
    }
  }
  return read;
}

// The one line of bad usage, without its line end.
inline std::string WindowUsageLine(const std::string& error) {
  return "icdconvert: " + error +
         "; the window takes only the name of a settings file to open (see icdconvert --help)";
}
