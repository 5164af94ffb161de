// A command line built argument by argument reads back, through the
// system's own parser, as exactly the arguments it was built from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Process.h"  // windows.h, without its macros that clash with our names

#include <shellapi.h>

namespace {

// The arguments after the program name, as CommandLineToArgvW splits line.
std::vector<std::wstring> Parsed(const std::wstring& line) {
  int count = 0;
  wchar_t** parts = ::CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> arguments;
  for (int i = 1; parts != nullptr && i < count; ++i) arguments.emplace_back(parts[i]);
  ::LocalFree(parts);
  return arguments;
}

TEST(WindowsCommandLine, EveryArgumentReadsBackExactly) {
  const std::vector<std::wstring> arguments = {
      L"plain",          L"",          L"two words",        L"tab\there",           L"say \"hi\"",
      L"\"",             L"\\",        L"C:\\data\\",       L"\\\\server\\share\\", L"ends in \\",
      L"a\\\"b",         L"a\\\\\"b",  L"\\\"",             L"x\\\\",               L"--output=C:\\o ut\\r.txt",
      L"\u00e9t\u00e9 \u65e5\u672c"};
  std::wstring line = L"program";
  for (const std::wstring& argument : arguments) {
    line += L' ';
    os::win32::AppendArgument(line, argument);
  }
  EXPECT_EQ(Parsed(line), arguments) << os::win32::Utf8(line.c_str());
}

TEST(WindowsCommandLine, SimpleArgumentsAreNotQuoted) {
  std::wstring line;
  os::win32::AppendArgument(line, L"C:\\in\\x.txt");
  EXPECT_EQ(line, L"C:\\in\\x.txt");
}

// An unknown option is bad usage (exit status 2) before any window opens, for
// the command-line program and for the window program alike: a scheduled
// task with a typo never hangs on a window or a dialog.
TEST(WindowsCommandLine, UnknownOptionsAreBadUsageWithoutAWindow) {
  for (const char* program : {ICD_PROGRAM, ICD_WINDOW_PROGRAM}) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--frobnicate"}, {"-x", "settings.cvt"}, {"a.cvt", "b.cvt"}}) {
      SCOPED_TRACE(std::string(program) + " " + arguments[0]);
      Process run(program, arguments);
      ASSERT_TRUE(run.Started());
      EXPECT_EQ(run.WaitOrEnd(60000), 2);
    }
  }
}

}  // namespace
