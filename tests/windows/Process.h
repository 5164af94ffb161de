// Another program started from a test, with wide (UTF-16) arguments so that
// any character reaches it; its standard streams go nowhere.
#ifndef ICD_TESTS_WINDOWS_PROCESS_H
#define ICD_TESTS_WINDOWS_PROCESS_H

#include <windows.h>
// Names windows.h defines that would rename the program's own functions
// (ZdString::GetFreeSpace, os::ReplaceFile).
#undef GetFreeSpace
#undef ReplaceFile

#include <string>
#include <vector>

#include "win32/CommandLine.h"
#include "win32/Wide.h"

// UTF-16 of a UTF-8 text.
using os::win32::Wide;

// True under wine, which the tests run in on Linux: it keeps region locks
// between handles and processes, but its reads and writes do not look at
// them (they are not mandatory there), so what only a mandatory lock does can
// be seen on Windows itself only.
inline bool RunningUnderWine() {
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring line;
    os::win32::AppendArgument(line, Wide(program));
    for (const std::string& argument : arguments) {
      line += L' ';
      os::win32::AppendArgument(line, Wide(argument));
    }
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    nowhere_ = ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere_;
    started_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                &process_) != 0;
  }
  ~Process() {
    if (started_) {
      Wait();
      ::CloseHandle(process_.hThread);
      ::CloseHandle(process_.hProcess);
    }
    ::CloseHandle(nowhere_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool Started() const { return started_; }
  bool Running() const { return started_ && ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  // Waits up to `milliseconds` for the program to end (a guard against a test
  // that would hang); a program still running then is ended, and -2 returned.
  int WaitOrEnd(DWORD milliseconds) {
    if (started_ && ::WaitForSingleObject(process_.hProcess, milliseconds) == WAIT_TIMEOUT) {
      ::TerminateProcess(process_.hProcess, 1);
      ::WaitForSingleObject(process_.hProcess, INFINITE);
      return -2;
    }
    return Wait();
  }

  // The exit code, once the program has ended; -1 when it never started.
  int Wait() {
    if (!started_) return -1;
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

 private:
  HANDLE nowhere_ = INVALID_HANDLE_VALUE;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

#endif  // ICD_TESTS_WINDOWS_PROCESS_H
