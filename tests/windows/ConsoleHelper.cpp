// The other process of the console tests, started on a console of its own
// (as Explorer starts a console program), answering by its exit code.
//   alone   lets go of its console: 0 when it is no longer on one, else 1
//   shared  starts a second process on the same console (itself, `linger`),
//           then lets go: 0 when it is still on the console, else 1
//   linger  stays on its console until the other process ends it
//   text    writes UTF-8 text with accented, Greek and Cyrillic letters and
//           the preview's marks through os::WriteStandard, as the command
//           line writes all its text: 0 when the console shows those
//           characters, else 1
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "OsConsole.h"
#include "OsStandardStreams.h"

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

// The text as UTF-8 and as the characters a console should show.
constexpr char kUtf8[] = "Jos\xC3\xA9 \xC2\xB7 \xCE\xA8 \xC2\xB6 \xD0\x96";
constexpr wchar_t kShown[] = L"Jos\u00E9 \u00B7 \u03A8 \u00B6 \u0416";

int Text() {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(out, &info)) return 3;
  if (!os::WriteStandard(1, kUtf8)) return 4;
  const DWORD length = static_cast<DWORD>(std::wcslen(kShown));
  wchar_t shown[64] = L"";
  DWORD read = 0;
  if (!::ReadConsoleOutputCharacterW(out, shown, length, info.dwCursorPosition, &read)) return 5;
  return read == length && std::wmemcmp(shown, kShown, length) == 0 ? 0 : 1;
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
  if (std::strcmp(argv[1], "text") == 0) return Text();
  return 2;
}
