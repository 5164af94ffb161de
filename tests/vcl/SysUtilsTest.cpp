/*
 * Checks that Trim strips blanks, control characters and NULs from both ends but keeps inner
 * blanks and bytes above 127, and that FileExists accepts a folder as well as a file.
 */
#include "vcl/SysUtils.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

TEST(Trim, RemovesSpacesAndControlCharactersAtBothEndsOnly) {
  // The last case gives its length of 3, since the text would otherwise end at its leading NUL.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {" \t\r\n a b \x01\x1f", "a b"},
      {"in.txt", "in.txt"},
      {"\xc3\xa9t\xc3\xa9 ", "\xc3\xa9t\xc3\xa9"},  // bytes above 127 are name characters
      {std::string("\0x\0", 3), "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::Trim(c.in), c.out) << c.in;
}

TEST(FileExists, AnyExistingPathCountsTheEmptyNameNever) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vcl-fileexists";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "f.txt") << "x";
  EXPECT_TRUE(vcl::FileExists((dir / "f.txt").string()));
  EXPECT_TRUE(vcl::FileExists(dir.string()));
  EXPECT_FALSE(vcl::FileExists((dir / "missing").string()));
  EXPECT_FALSE(vcl::FileExists(""));
  std::filesystem::remove_all(dir);
}

}  // namespace
