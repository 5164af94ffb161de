// RunProgram: runs the program as a separate process, in a given folder, and
// gives back its exit code and what it printed. Standard input is empty.
#ifndef ICD_TESTS_FAULTS_PROGRAMRUN_H
#define ICD_TESTS_FAULTS_PROGRAMRUN_H

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/TempFolder.h"

struct ProgramResult {
  int exitCode = -1;  // -1 when the process did not exit normally (a crash)
  std::string out, err;
};

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder) {
  const std::string outName = folder + "/.stdout", errName = folder + "/.stderr";
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(folder.c_str()) != 0)
      ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ProgramResult result;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.out = GetFile(outName);
  result.err = GetFile(errName);
  ::unlink(outName.c_str());
  ::unlink(errName.c_str());
  return result;
}

#endif  // ICD_TESTS_FAULTS_PROGRAMRUN_H
