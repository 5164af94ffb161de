// The program's command-line arguments as UTF-8 texts.
//
// Guarantees: on Windows the arguments are taken from the wide command line,
// so that every character survives whatever the console's code page is; on
// POSIX they are argv as given. Values() is argv-shaped (Count() texts, then
// a null pointer) and lives as long as the object.
#pragma once

#include <string>
#include <vector>

namespace os {

class ProgramArguments {
 public:
  ProgramArguments(int argc, char** argv);
  ProgramArguments(const ProgramArguments&) = delete;
  ProgramArguments& operator=(const ProgramArguments&) = delete;

  int Count() const { return static_cast<int>(texts_.size()); }
  char** Values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

}  // namespace os
