// EndedProcess: the id of a process that a test started and that has ended,
// for tests of what a program does with what an ended process left behind.
// On Windows the ended process's handle stays open while the object lives,
// so that Windows gives its id to no other process meanwhile.
#ifndef ICD_TESTS_SUPPORT_ENDEDPROCESS_H
#define ICD_TESTS_SUPPORT_ENDEDPROCESS_H

#ifdef _WIN32
#include <windows.h>
// Names windows.h defines that would rename the program's own functions.
#undef GetFreeSpace
#undef ReplaceFile

#include <string>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

class EndedProcess {
 public:
#ifdef _WIN32
  // The test program itself, asked to run no test, without a console.
  EndedProcess() {
    wchar_t self[MAX_PATH * 4];
    const DWORD length = ::GetModuleFileNameW(nullptr, self, sizeof self / sizeof self[0]);
    std::wstring line = L"\"" + std::wstring(self, length) + L"\" --gtest_filter=-*";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr, nullptr,
                         &startup, &process)) {
      ::WaitForSingleObject(process.hProcess, INFINITE);
      ::CloseHandle(process.hThread);
      handle_ = process.hProcess;
      id_ = static_cast<long>(process.dwProcessId);
    }
  }
  ~EndedProcess() {
    if (handle_ != nullptr) ::CloseHandle(handle_);
  }
#else
  EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    if (child > 0 && ::waitpid(child, nullptr, 0) == child) id_ = child;
  }
#endif
  EndedProcess(const EndedProcess&) = delete;
  EndedProcess& operator=(const EndedProcess&) = delete;

  // 0 when no process could be started.
  long Id() const { return id_; }

 private:
#ifdef _WIN32
  HANDLE handle_ = nullptr;
#endif
  long id_ = 0;
};

#endif  // ICD_TESTS_SUPPORT_ENDEDPROCESS_H
