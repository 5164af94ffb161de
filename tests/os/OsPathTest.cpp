#include "OsPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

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

}  // namespace
