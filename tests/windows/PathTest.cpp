// Windows names through the real GetFullPathNameW: drive letters, either
// slash, network names, names relative to the current folder or to the
// current drive's root, and names longer than the classic 260 characters;
// and ZdFileName splitting what the system resolves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/TempFolder.h"
#include "OsFile.h"
#include "Process.h"
#include "OsPath.h"
#include "ZdFileName.h"
#include "ZdIO.h"

namespace {

std::string Full(const std::string& name) {
  std::string full;
  EXPECT_TRUE(os::FullPathName(name.c_str(), full)) << name;
  return full;
}

TEST(WindowsPaths, DrivesAndNetworkNamesAreResolvedByTheSystem) {
  struct Case {
    const char* name;
    const char* full;
  } const cases[] = {
      {"C:\\data\\..\\in\\.\\x.txt", "C:\\in\\x.txt"},
      {"C:/data/run/../x.txt", "C:\\data\\x.txt"},
      {"C:\\data\\\\x.txt", "C:\\data\\x.txt"},
      {"\\\\server\\share\\a\\..\\b.cvt", "\\\\server\\share\\b.cvt"},
      {"//server/share/dir/b.cvt", "\\\\server\\share\\dir\\b.cvt"},
  };
  for (const Case& c : cases) EXPECT_EQ(Full(c.name), c.full) << c.name;
}

TEST(WindowsPaths, RelativeNamesAndLongNames) {
  TempFolder folder;
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(Full("x.cvt"), cwd + "\\x.cvt");
  EXPECT_EQ(Full("sub/../y.cvt"), cwd + "\\y.cvt");
  EXPECT_EQ(Full("\\top.txt"), cwd.substr(0, 2) + "\\top.txt");  // the current drive's root

  // A folder deeper than 260 characters: resolved, created and used.
  std::string deep = cwd;
  while (deep.size() < 400) deep += "\\a_rather_long_folder_name";
  EXPECT_EQ(Full(deep + "\\.\\f.cvt"), deep + "\\f.cvt");
  std::filesystem::create_directories(deep);
  const std::string name = deep + "\\f.cvt";
  ZdIOInterface::Create(name.c_str());
  EXPECT_TRUE(os::FileExists(name.c_str()));
  ZdFileName split(name.c_str());
  EXPECT_STREQ(split.GetFileName(), "f");
  EXPECT_EQ(std::string(split.GetLocation()), deep + "\\");
  std::filesystem::current_path(home);
}

// Whether a name needs the long-name prefix is decided on its full path: a
// short name relative to a deep current folder gets it too.
TEST(WindowsPaths, TheLongNamePrefixIsDecidedOnTheFullPath) {
  TempFolder folder;
  std::string deep = folder.Path().string();
  while (deep.size() < 240) deep += "\\d123456789";  // the current folder may be at most 258 long
  std::filesystem::create_directories(deep);
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(deep);
  const std::string name = "a-short-name-whose-full-path-is-too-long.txt";
  const std::wstring wide = os::win32::WidePath(name.c_str());
  EXPECT_EQ(wide.rfind(L"\\\\?\\", 0), 0u);
  EXPECT_TRUE(wide.size() > MAX_PATH && wide.ends_with(L"\\" + os::win32::Wide(name)));
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(os::win32::WidePath("short.txt"), L"short.txt");  // a short full path keeps the name as given
  std::filesystem::current_path(home);
}

// A name that is not UTF-8 (kept by an older program in the ANSI code page)
// leads to the file it names in that code page, not to one whose name has
// U+FFFD in its place.
TEST(WindowsPaths, ANameThatIsNoUtf8IsReadInTheAnsiCodePage) {
  TempFolder folder;
  const std::string ansi = "Pr\xFC" "fung \xE9t\xE9.cvt";  // in most Western code pages: "Prüfung été.cvt"
  wchar_t wide[64] = {};
  const int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide, 63);
  ASSERT_GT(length, 0);
  const std::wstring file = folder.Path().wstring() + L"\\" + std::wstring(wide, static_cast<std::size_t>(length));
  HANDLE made = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(made, INVALID_HANDLE_VALUE);
  ::CloseHandle(made);
  const std::string name = folder.Path().string() + "\\" + ansi;
  EXPECT_TRUE(os::FileExists(name.c_str()));
  const int fd = os::OpenFile(name.c_str(), os::OpenMode{});
  EXPECT_GE(fd, 0);
  if (fd >= 0) os::CloseFile(fd);
}

TEST(WindowsPaths, ZdFileNameSplitsWhatTheSystemResolves) {
  ZdFileName network("\\\\server\\share\\dir\\f.cvt");
  EXPECT_STREQ(network.GetDrive(), "\\\\server\\share");
  EXPECT_STREQ(network.GetDirectory(), "\\dir\\");
  EXPECT_STREQ(network.GetFileName(), "f");
  EXPECT_STREQ(network.GetExtension(), ".cvt");

  ZdFileName drive("C:/data/../in/sample.txt");
  EXPECT_STREQ(drive.GetFullPath(), "C:\\in\\sample.txt");
  EXPECT_STREQ(drive.GetDrive(), "C:");
  EXPECT_STREQ(drive.GetDirectory(), "\\in\\");
}

}  // namespace
