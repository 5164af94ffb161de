/*
 * Finds, starts and checks programs through the process calls of the system.
 */
#include "OsProgram.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace os {

std::string OwnProgramPath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // readlink cuts silently and adds no null, so only a length below the buffer size proves the
    // name whole; 256 of 256 doubles the buffer.
    if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);  // the name may have been cut: try again with more room
  }
}

std::string FirstExecutable(const std::string* candidates, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    struct stat status {};
    if (::stat(candidates[i].c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidates[i].c_str(), X_OK) == 0)
      return candidates[i];
  }
  errno = ENOENT;
  return {};
}

// Returns only when execv failed, with errno set.
void ReplaceProcess(const std::string& program, char** argv) { ::execv(program.c_str(), argv); }

long OwnProcessId() { return static_cast<long>(::getpid()); }

bool ProcessIsRunning(long pid) {
  if (pid <= 0) return false;
  // Signal 0 only checks; EPERM means the process exists but belongs to someone else.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace os
