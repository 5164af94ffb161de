// The console program started from Explorer (a console opened for it alone)
// lets that console go before the window program starts, so no empty console
// window stays behind the window; a console it shares with a shell stays.
// Text written to a console shows as the characters it encodes.
#include <gtest/gtest.h>

#include <string>

#include "Process.h"

namespace {

// Starts the helper on a new console of its own, as Explorer starts a
// console program; its exit code.
int OnANewConsole(const std::string& mode) {
  std::wstring line;
  os::win32::AppendArgument(line, Wide(ICD_CONSOLE_HELPER));
  line += L' ';
  os::win32::AppendArgument(line, Wide(mode));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &process))
    return -1;
  ::CloseHandle(process.hThread);
  if (::WaitForSingleObject(process.hProcess, 60000) == WAIT_TIMEOUT) ::TerminateProcess(process.hProcess, 99);
  DWORD code = 99;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

TEST(OwnConsole, IsLetGoOnlyWhenNoOtherProcessIsOnIt) {
  struct Case {
    const char* mode;
    const char* what;
  } const cases[] = {
      {"alone", "a console opened for the program alone is let go"},
      {"shared", "a console another process is on stays"},
  };
  for (const Case& c : cases) EXPECT_EQ(OnANewConsole(c.mode), 0) << c.what;
}

// The command line's text reaches a console as the characters its UTF-8
// encodes, whatever the console's code page.
TEST(ConsoleText, ShowsTheCharactersItsUtf8Encodes) { EXPECT_EQ(OnANewConsole("text"), 0); }

}  // namespace
