#include "OsPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/FaultEnv.h"
#include "../support/TempFolder.h"
#include "OsFolder.h"

namespace {

TEST(FullPathName, NormalisesAbsoluteAndRelativeNames) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX path forms; tests/windows resolves the Windows forms";
#else
  std::string cwd = std::filesystem::current_path().string();
  struct Case {
    std::string name;
    std::string full;
  };
  const Case cases[] = {
      {"/a/b/../c/./d", "/a/c/d"},
      {"//a///b", "/a/b"},
      {"/a/b/", "/a/b/"},
      {"/..", "/"},
      {"x.cvt", cwd + "/x.cvt"},
      {"./sub/../y.cvt", cwd + "/y.cvt"},
  };
  for (const Case& c : cases) {
    std::string full;
    ASSERT_TRUE(os::FullPathName(c.name.c_str(), full)) << c.name;
    EXPECT_EQ(full, c.full) << c.name;
  }
#endif
}

TEST(FullPathName, HasNoLengthLimit) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX path forms; tests/windows resolves the Windows forms";
#else
  std::string name = "/";
  while (name.size() < 5000) name += "segment/../directory_name_of_some_length/";
  std::string full;
  ASSERT_TRUE(os::FullPathName((name + "file.txt").c_str(), full));
  EXPECT_GT(full.size(), 260u);
  EXPECT_EQ(full.substr(full.size() - 9), "/file.txt");
#endif
}

TEST(FullPathName, EmptyAndNullNamesFail) {
  std::string full = "unchanged";
  errno = 0;
  EXPECT_FALSE(os::FullPathName("", full));
  EXPECT_NE(errno, 0);
  EXPECT_FALSE(os::FullPathName(nullptr, full));
  EXPECT_EQ(full, "unchanged");
}

// Two names of one place get one text, whether a file is there yet or not:
// the part that exists has its links followed, the rest stays as written.
TEST(ResolvedPath, NamesOfOnePlaceGetOneText) {
  TempFolder folder;
  std::string base;
  ASSERT_TRUE(os::ResolvedPath(folder.Path().string().c_str(), base));
  std::filesystem::create_directory(folder.Path() / "real");
  PutFile(folder / "real/file.txt", "x");
  std::error_code noLinks;
  std::filesystem::create_directory_symlink(folder.Path() / "real", folder.Path() / "link", noLinks);
  const std::string separator = NativeName("/");
  const std::string real = base + separator + "real" + separator;
  struct Case {
    std::string name, resolved;
  };
  std::vector<Case> cases = {
      {folder / "real/file.txt", real + "file.txt"},
      {folder / "real/new.txt", real + "new.txt"},
      {folder / "real/./sub/../new.txt", real + "new.txt"},
      {folder / "real/missing/deeper/new.txt", NativeName(real + "missing/deeper/new.txt")},
  };
  if (!noLinks) {  // where links need no privilege
    cases.push_back({folder / "link/file.txt", real + "file.txt"});
    cases.push_back({folder / "link/new.txt", real + "new.txt"});
  }
  for (const Case& c : cases) {
    std::string resolved;
    ASSERT_TRUE(os::ResolvedPath(c.name.c_str(), resolved)) << c.name;
    EXPECT_EQ(resolved, c.resolved) << c.name;
  }
}

// A part that cannot be resolved for another reason than its absence fails
// the call rather than being taken as written: a loop of links, or the
// system's call failing.
TEST(ResolvedPath, AFailureToFollowLinksIsReported) {
  TempFolder folder;
  std::string resolved = "unchanged";
  {
    FaultEnv failing(FaultEnv::Call::kRealPath, Fault::kIoError);
    EXPECT_FALSE(os::ResolvedPath((folder / "new.txt").c_str(), resolved));
    EXPECT_EQ(errno, EIO);
  }
#ifndef _WIN32
  std::filesystem::create_symlink(folder.Path() / "b", folder.Path() / "a");
  std::filesystem::create_symlink(folder.Path() / "a", folder.Path() / "b");
  EXPECT_FALSE(os::ResolvedPath((folder / "a/new.txt").c_str(), resolved));
  EXPECT_EQ(errno, ELOOP);
#endif
  EXPECT_EQ(resolved, "unchanged");
}

// The one lister of folders: every entry but "." and "..", in UTF-8; a
// folder that is not there fails.
TEST(ListFolder, ListsEveryEntryOnceAndFailsForAMissingFolder) {
  TempFolder folder;
  const std::vector<std::string> made = {"a.txt", ".hidden", "sub", "\xc3\xa9t\xc3\xa9.csv"};
  for (const std::string& name : made)
    if (name == "sub") std::filesystem::create_directory(folder.Path() / name);
    else PutFile(folder / name, "x");
  std::vector<std::string> names = {"left from before"};
  ASSERT_TRUE(os::ListFolder(folder.Path().string(), names));
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected = made;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  errno = 0;
  EXPECT_FALSE(os::ListFolder(folder / "missing", names));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
