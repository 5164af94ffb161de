// The other process of the console tests, started on a console of its own
// (as Explorer starts a console program), answering by its exit code.
//   alone   lets go of its console: 0 when it is no longer on one, else 1
//   shared  starts a second process on the same console (itself, `linger`),
//           then lets go: 0 when it is still on the console, else 1
//   linger  stays on its console until the other process ends it
#include <windows.h>

#include <cstring>
#include <string>

#include "OsConsole.h"

namespace {

// How many processes are on this process's console; 0 when it has none.
DWORD ProcessesOnTheConsole() {
  DWORD processes[4];
  return ::GetConsoleProcessList(processes, 4);
}

bool OnAConsole() { return ProcessesOnTheConsole() > 0; }

int Shared() {
  wchar_t self[MAX_PATH];
  if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return 3;
  std::wstring line = std::wstring(L"\"") + self + L"\" linger";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 3;
  // The second process is on the console once it has started.
  for (int i = 0; i < 1000 && ProcessesOnTheConsole() < 2; ++i) ::Sleep(10);
  const bool shared = ProcessesOnTheConsole() >= 2;
  os::LeaveOwnConsole();
  const int answer = shared ? (OnAConsole() ? 0 : 1) : 4;
  ::TerminateProcess(process.hProcess, 0);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (std::strcmp(argv[1], "linger") == 0) {
    ::Sleep(INFINITE);
    return 0;
  }
  if (!OnAConsole()) return 5;  // started without a console of its own
  if (std::strcmp(argv[1], "alone") == 0) {
    os::LeaveOwnConsole();
    return OnAConsole() ? 1 : 0;
  }
  if (std::strcmp(argv[1], "shared") == 0) return Shared();
  return 2;
}
