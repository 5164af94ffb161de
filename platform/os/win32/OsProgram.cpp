/*
 * Finds program files, starts a program in place of this one and asks about process ids.
 * ReplaceProcess returns only when the new process could not be started; otherwise this process
 * ends with the other's exit code.
 */
#include "OsProgram.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "CommandLine.h"
#include "Errors.h"
#include "Wide.h"

namespace os {

std::string OwnProgramPath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      win32::FailFromLastError();
      return {};
    }
    // A cut name returns the full buffer size, so only a smaller length proves the name whole. A
    // 300-character path fills 260, then fits in 520.
    if (length < buffer.size()) return win32::Utf8(buffer.data(), length);
    buffer.resize(buffer.size() * 2);  // the name was cut: try again with more room
  }
}

// The first candidate that exists and is no folder wins, so the order is the preference. An empty
// result comes with ERROR_FILE_NOT_FOUND.
std::string FirstExecutable(const std::string* candidates, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const DWORD attributes = ::GetFileAttributesW(win32::WidePath(candidates[i].c_str()).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return candidates[i];
  }
  win32::SetLastErrorAndErrno(ERROR_FILE_NOT_FOUND);
  return {};
}

void ReplaceProcess(const std::string& program, char** argv) {
  const std::wstring path = win32::WidePath(program.c_str());
  std::wstring line;
  // The list must end with a null pointer. Its first entry goes into the command line too, as the
  // new program's argv[0].
  for (char** argument = argv; *argument != nullptr; ++argument) {
    if (!line.empty()) line += L' ';
    win32::AppendArgument(line, win32::Wide(*argument));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Puts this program's buffered output ahead of anything the new one writes.
  std::fflush(nullptr);
  // CreateProcessW may write into the command line, so it gets the string's own modifiable buffer.
  if (!::CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    win32::FailFromLastError();
    return;
  }
  // Windows cannot run another program in this process: this one waits for
  // it and ends with its exit code, which is what a caller observes of exec.
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::ExitProcess(code);
}

long OwnProcessId() { return static_cast<long>(::GetCurrentProcessId()); }

bool ProcessIsRunning(long pid) {
  if (pid <= 0) return false;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;  // there, but another user's
  DWORD code = 0;
  // A process that has ended can still be opened while someone holds a handle to it, so the exit
  // code decides.
  const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
}

}  // namespace os
