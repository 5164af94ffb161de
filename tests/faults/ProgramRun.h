// RunProgram: runs the program as a separate process, in a given folder, and
// gives back its exit code and what it printed. Standard input is empty.
//
// StartProgram does the same in steps, for tests that act while the program
// runs (signal it, feed its input) or that need standard output to be a given
// file (as with `> file`) or a pipe (as with `| cat`), or a limit on the size
// of the files it writes (as on a full disk).
#ifndef ICD_TESTS_FAULTS_PROGRAMRUN_H
#define ICD_TESTS_FAULTS_PROGRAMRUN_H

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../support/TempFolder.h"

struct ProgramResult {
  int exitCode = -1;  // -1 when the process did not exit normally (a crash)
  std::string out, err;
};

struct ProgramOptions {
  std::string stdoutFile;   // standard output as with `> FILE` (relative to the folder); default: captured
  bool stdoutPipe = false;  // standard output is a pipe this process reads, as with `| cat`
  long fileSizeLimit = -1;  // largest file the program may write, in bytes; -1: no limit

  static ProgramOptions StdoutTo(const std::string& file) {
    ProgramOptions options;
    options.stdoutFile = file;
    return options;
  }
  static ProgramOptions StdoutPiped() {
    ProgramOptions options;
    options.stdoutPipe = true;
    return options;
  }
  static ProgramOptions FileSizeLimit(long bytes) {
    ProgramOptions options;
    options.fileSizeLimit = bytes;
    return options;
  }
};

class StartedProgram {
 public:
  StartedProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                 const ProgramOptions& options = {})
      : outName_(folder + "/" + (options.stdoutFile.empty() ? ".stdout" : options.stdoutFile)),
        errName_(folder + "/.stderr"),
        captured_(options.stdoutFile.empty() && !options.stdoutPipe) {
    int outPipe[2] = {-1, -1};
    if (options.stdoutPipe && ::pipe(outPipe) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int out = options.stdoutPipe ? outPipe[1] : ::open(outName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(errName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
          ::chdir(folder.c_str()) != 0)
        ::_exit(127);
      if (options.stdoutPipe) ::close(outPipe[0]);
      if (options.fileSizeLimit >= 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
        const struct rlimit limit = {static_cast<rlim_t>(options.fileSizeLimit),
                                     static_cast<rlim_t>(options.fileSizeLimit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
      }
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    if (options.stdoutPipe) {
      ::close(outPipe[1]);
      pipe_ = outPipe[0];
    }
  }
  ~StartedProgram() {
    if (pid_ > 0 && !finished_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (pipe_ >= 0) ::close(pipe_);
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  void Signal(int signal) const { ::kill(pid_, signal); }

  // Waits until the program holds `path` open (Linux: its /proc entries),
  // for a few seconds at most; false when it never did.
  bool WaitUntilItHolds(const std::string& path) const {
    const std::filesystem::path wanted = std::filesystem::absolute(path);
    const std::filesystem::path open = "/proc/" + std::to_string(pid_) + "/fd";
    for (int tries = 0; tries < 1000; ++tries) {
      std::error_code error;
      for (std::filesystem::directory_iterator entry(open, error), end; !error && entry != end;
           entry.increment(error))
        if (std::filesystem::read_symlink(entry->path(), error) == wanted) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Waits for the program to end (reading its piped output meanwhile). A
  // program still running after `patience` is killed, and its exit code is -2:
  // a hang is a failure, never a wait for ever.
  ProgramResult Finish(std::chrono::seconds patience = std::chrono::seconds(60)) {
    ProgramResult result;
    if (pipe_ >= 0) ::fcntl(pipe_, F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    for (;;) {
      DrainPipe(result.out);
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (done < 0 || std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    finished_ = true;
    DrainPipe(result.out);
    if (status == -1) {
      result.exitCode = -2;
    } else if (WIFEXITED(status)) {
      result.exitCode = WEXITSTATUS(status);
    }
    if (captured_) {
      result.out = GetFile(outName_);
      ::unlink(outName_.c_str());
    }
    result.err = GetFile(errName_);
    ::unlink(errName_.c_str());
    return result;
  }

 private:
  void DrainPipe(std::string& out) {
    if (pipe_ < 0) return;
    char block[4096];
    for (ssize_t n; (n = ::read(pipe_, block, sizeof block)) > 0;) out.append(block, static_cast<std::size_t>(n));
  }

  std::string outName_, errName_;
  bool captured_;
  pid_t pid_ = -1;
  int pipe_ = -1;
  bool finished_ = false;
};

inline ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& folder, const ProgramOptions& options = {}) {
  return StartedProgram(program, arguments, folder, options).Finish();
}

#endif  // ICD_TESTS_FAULTS_PROGRAMRUN_H
