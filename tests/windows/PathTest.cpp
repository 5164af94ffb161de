// Windows names through the real GetFullPathNameW: drive letters, either
// slash, network names, names relative to the current folder or to the
// current drive's root, and names longer than the classic 260 characters;
// and ZdFileName splitting what the system resolves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/TempFolder.h"
#include "OsFile.h"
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
