// RunChild: runs a program as a child process, its standard output sent to a
// file, and measures it: wall time, processor time (user + system), peak
// memory (maximum resident set size, including the few pages the child holds
// between fork and exec, so an upper bound) and exit status.
#ifndef ICD_BENCH_SUPPORT_CHILDRUN_H
#define ICD_BENCH_SUPPORT_CHILDRUN_H

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

struct Measure {
  double seconds;     // wall time
  double cpuSeconds;  // user + system time
  long maxRssKilobytes;
  int status;
};

inline Measure RunChild(const std::vector<std::string>& argv, const std::string& stdoutPath) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, STDOUT_FILENO);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    std::_Exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return {seconds, cpu, usage.ru_maxrss, status};
}

#endif  // ICD_BENCH_SUPPORT_CHILDRUN_H
