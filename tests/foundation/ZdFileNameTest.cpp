/*
 * Checks how a path is split into drive, directory, name and extension, joined again, and changed
 * part by part. Most tests build an empty ZdFileName with an explicit path style, so both sets of
 * rules run on either platform, and feed it through SetFromAbsolute or the part setters. The
 * fixture at the end covers the calls that depend on the current folder; it moves the whole
 * process into a temporary folder, so its tests must not run beside others in one process.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "../support/TempFolder.h"
#include "ZdException.h"
#include "ZdFileName.h"
#include "ZdRaised.h"

namespace {

// The directory carries its closing separator and the extension its dot, so the four parts joined
// in order give the path again.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
};

void ExpectParts(ZdFileName& file, const SplitCase& c) {
  EXPECT_STREQ(file.GetDrive(), c.drive);
  EXPECT_STREQ(file.GetDirectory(), c.directory);
  EXPECT_STREQ(file.GetFileName(), c.name);
  EXPECT_STREQ(file.GetExtension(), c.extension);
  // The location is drive and directory with nothing put between them: "C:" and "\data\" give
  // "C:\data\".
  EXPECT_EQ(std::string(file.GetLocation()), std::string(c.drive) + c.directory);
  EXPECT_EQ(std::string(file.GetFileNameAndExtension()), std::string(c.name) + c.extension);
}


TEST(ZdFileNameTest, SplitsWindowsPaths) {
  // The extension starts at the last dot behind the last separator: "archive.tar.gz" yields ".gz",
  // while the dot in "my.dir" belongs to the directory. A '|' behind the dot leaves "b.c|d" whole
  // as a name. For a network path, server and share together take the place of the drive letter.
  const SplitCase cases[] = {
      {"C:\\data\\in.txt", "C:", "\\data\\", "in", ".txt"},
      {"C:\\my.dir\\readme", "C:", "\\my.dir\\", "readme", ""},
      {"C:\\arc\\archive.tar.gz", "C:", "\\arc\\", "archive.tar", ".gz"},
      {"C:\\data\\", "C:", "\\data\\", "", ""},
      {"C:\\", "C:", "\\", "", ""},
      {"C:name.cvt", "C:", "", "name", ".cvt"},
      {"C:\\a\\b.c|d", "C:", "\\a\\", "b.c|d", ""},
      {"\\\\server\\share\\file.txt", "\\\\server\\share", "\\", "file", ".txt"},
      {"\\\\server\\share\\sub\\dir\\f", "\\\\server\\share", "\\sub\\dir\\", "f", ""},
      // A one-byte share name does not end the search: the next folder joins the drive.
      {"\\\\srv\\s\\dir\\f.txt", "\\\\srv\\s\\dir", "\\", "f", ".txt"},
      {"C:\\data\\caf\xC3\xA9", "C:", "\\data\\", "caf\xC3\xA9", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    ZdFileName file(nullptr, ZdWindowsPathStyle);
    file.SetFromAbsolute(c.path);
    ExpectParts(file, c);
    // Joining must give back the input byte for byte, whatever the split was.
    EXPECT_STREQ(file.GetFullPath(), c.path);
  }
}

TEST(ZdFileNameTest, SplitsPosixPaths) {
  // With POSIX rules the drive stays empty, so "C:x" is part of the name. A backslash separates
  // nothing, yet behind the last dot it still prevents an extension, as in "a.b\c".
  const SplitCase cases[] = {
      {"/home/ann/in.txt", "", "/home/ann/", "in", ".txt"},
      {"/home/my.dir/readme", "", "/home/my.dir/", "readme", ""},
      {"/srv/archive.tar.gz", "", "/srv/", "archive.tar", ".gz"},
      {"/srv/data/", "", "/srv/data/", "", ""},
      {"/", "", "/", "", ""},
      {"/srv/C:x.cvt", "", "/srv/", "C:x", ".cvt"},
      {"/srv/a.b\\c", "", "/srv/", "a.b\\c", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    ZdFileName file(nullptr, ZdPosixPathStyle);
    file.SetFromAbsolute(c.path);
    ExpectParts(file, c);
    EXPECT_STREQ(file.GetFullPath(), c.path);
  }
}

TEST(ZdFileNameTest, TrimsControlBytesAndSpacesButKeepsHighBytes) {
  ZdFileName file(nullptr, ZdPosixPathStyle);
  // Where char is signed, the bytes C3 and A9 are negative. A trim that compared them with a space
  // as signed values would cut the end of the name.
  file.SetFromAbsolute(" \t/data/Jos\xC3\xA9 \r\n");
  EXPECT_STREQ(file.GetFullPath(), "/data/Jos\xC3\xA9");
}

TEST(ZdFileNameTest, BadNetworkNamesRaise) {
  // The first path has no share. In the second, the one-byte share does not end the search and no
  // separator follows "f.txt", so no drive is found. The third has a share but no directory behind
  // it, which raises a different text.
  struct {
    const char* path;
    const char* message;
  } const cases[] = {
      {"\\\\server", "Invalid UNC name"},
      {"\\\\srv\\s\\f.txt", "Invalid UNC name"},
      {"\\\\server\\share", "Start position is longer than string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ZdFileName file(nullptr, ZdWindowsPathStyle);
    ZdException error = Raised([&] { file.SetFromAbsolute(c.path); });
    EXPECT_STREQ(error.GetMessage(), c.message);
    // The call path is searched rather than compared whole, so frames of inner helpers may stand
    // around this one.
    EXPECT_NE(std::string(error.GetCallPath()).find("SetFromAbsolute() of ZdFileName"), std::string::npos);
  }
}

TEST(ZdFileNameTest, FailedSplitKeepsThePartsSetBeforeIt) {
  ZdFileName file(nullptr, ZdWindowsPathStyle);
  file.SetFromAbsolute("D:\\old\\name.ext");
  // Extension and name are stored before the drive is looked for. After the failure the object
  // therefore mixes both paths, and a caller must set it anew before using it.
  Raised([&] { file.SetFromAbsolute("\\\\srv\\s\\f.txt"); });
  EXPECT_STREQ(file.GetExtension(), ".txt");
  EXPECT_STREQ(file.GetFileName(), "f");
  EXPECT_STREQ(file.GetDrive(), "D:");
  EXPECT_STREQ(file.GetDirectory(), "\\old\\");
}

TEST(ZdFileNameTest, SetLocationSplitsDriveAndDirectoryOnly) {
  ZdFileName file(nullptr, ZdWindowsPathStyle);
  file.SetFromAbsolute("C:\\a\\keep.me");
  // Blanks around the location are dropped, the missing last backslash is added, and name and
  // extension stay as they were.
  file.SetLocation(" \\\\srv\\share\\dir ");
  EXPECT_STREQ(file.GetFullPath(), "\\\\srv\\share\\dir\\keep.me");
  // Only the closing separator is added; a relative directory does not become a rooted one.
  file.SetLocation("E:relative");
  EXPECT_STREQ(file.GetDrive(), "E:");
  EXPECT_STREQ(file.GetDirectory(), "relative\\");
}

TEST(ZdFileNameTest, PartSettersCompleteTheirParts) {
  ZdFileName windows(nullptr, ZdWindowsPathStyle);
  windows.SetDrive("C");
  windows.SetDirectory("\\data");
  windows.SetFileName("in");
  windows.SetExtension("txt");
  EXPECT_STREQ(windows.GetFullPath(), "C:\\data\\in.txt");
  // A lone letter gets its colon, but a network name must stay without one.
  windows.SetDrive("\\\\srv\\share");
  EXPECT_STREQ(windows.GetDrive(), "\\\\srv\\share");

  ZdFileName posix(nullptr, ZdPosixPathStyle);
  posix.SetDirectory("/data");
  posix.SetFileName("in");
  posix.SetExtension(".txt");
  EXPECT_STREQ(posix.GetFullPath(), "/data/in.txt");
  // Empty parts stay empty. A dot or slash added here would turn "in" into "/in.".
  posix.SetExtension("");
  posix.SetDirectory("");
  EXPECT_STREQ(posix.GetFullPath(), "in");
}

TEST(ZdFileNameTest, NullTextsRaiseWithTheirCallPath) {
  // A null path is accepted by the constructor, as the other tests show, but not by Set or any
  // other setter.
  ZdFileName file;
  struct {
    std::function<void()> action;
    const char* message;
    const char* call_path;
  } const cases[] = {
      {[&] { file.SetDrive(nullptr); }, "Null parameter", "SetDrive() of ZdFileName"},
      {[&] { file.SetDirectory(nullptr); }, "Null parameter", "SetDirectory() of ZdFileName"},
      {[&] { file.SetFileName(nullptr); }, "Null parameter", "SetFileName() of ZdFileName"},
      {[&] { file.SetExtension(nullptr); }, "Null parameter", "SetExtension() of ZdFileName"},
      {[&] { file.Set(nullptr); }, "Null pointer", "Set() of ZdFileName"},
      {[&] { file.SetLocation(nullptr); }, "Null pointer", "SetLocation() of ZdFileName"},
  };
  for (const auto& c : cases) {
    ZdException error = Raised(c.action);
    EXPECT_STREQ(error.GetMessage(), c.message);
    EXPECT_STREQ(error.GetCallPath(), c.call_path);
  }
}

TEST(ZdFileNameTest, CopiesAndSelfAssignmentKeepTheParts) {
  ZdFileName original(nullptr, ZdWindowsPathStyle);
  original.SetFromAbsolute("\\\\srv\\share\\d\\f.txt");
  ZdFileName copy(original);
  EXPECT_STREQ(copy.GetFullPath(), "\\\\srv\\share\\d\\f.txt");
  ZdFileName assigned;
  assigned = original;
  EXPECT_STREQ(assigned.GetFullPath(), "\\\\srv\\share\\d\\f.txt");
  // The full path would look right even if the border between drive and directory had moved, so
  // one part is checked by itself.
  EXPECT_STREQ(assigned.GetDirectory(), "\\d\\");
  // Assigning through a reference avoids compiler warnings about self-assignment. An operator that
  // released its texts before copying them would lose the parts here.
  ZdFileName& self = assigned;
  assigned = self;
  EXPECT_STREQ(assigned.GetFullPath(), "\\\\srv\\share\\d\\f.txt");
}

// Set and ConvertToAbsolutePath go through the operating system's resolver.
class ZdFileNameResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be read before the folder changes, or there would be nothing to return to.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
  }
  // Runs before folder_ is destroyed, so the process no longer stands in that folder by then.
  void TearDown() override { std::filesystem::current_path(old_); }
  // Asks the system instead of using folder_, because the temporary folder may be reached through
  // a symbolic link and resolved names show the real path.
  std::string Cwd() const { return std::filesystem::current_path().string(); }

  TempFolder folder_;
  std::filesystem::path old_;
};

TEST_F(ZdFileNameResolverTest, SetMakesPathsAbsoluteWithoutALengthLimit) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX path forms; tests/windows resolves the Windows forms";
#else
  // Two such components make a path of 611 bytes. Resolving works on the text alone; none of these
  // files is created.
  const std::string long_name(300, 'n');
  struct {
    std::string path;
    std::string full;
  } const cases[] = {
      {"in.txt", Cwd() + "/in.txt"},
      {"./sub/../conv.cvt", Cwd() + "/conv.cvt"},
      {"/abs//x/./y.dat", "/abs/x/y.dat"},
      {"/deep/" + long_name + "/" + long_name + ".txt", "/deep/" + long_name + "/" + long_name + ".txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ZdFileName file(c.path.c_str());
    EXPECT_EQ(file.GetFullPath(), c.full);
  }
#endif
}

TEST_F(ZdFileNameResolverTest, EmptyPathEmptiesEveryPart) {
  ZdFileName file("/x/y.z");
  // An empty path is not resolved to the current folder, as a relative one would be.
  file.Set("");
  EXPECT_STREQ(file.GetFullPath(), "");
  EXPECT_STREQ(file.GetDirectory(), "");
}

TEST_F(ZdFileNameResolverTest, ConvertToAbsolutePathResolvesTheParts) {
  ZdFileName file;
  // The parts join to "sub/../other/f.txt" before resolving, so ".." is taken out although "sub"
  // was never created.
  file.SetDirectory("sub/../other");
  file.SetFileName("f");
  file.SetExtension("txt");
  file.ConvertToAbsolutePath();
  EXPECT_EQ(file.GetFullPath(), NativeName(Cwd() + "/other/f.txt"));
  EXPECT_STREQ(file.GetExtension(), ".txt");
}

TEST_F(ZdFileNameResolverTest, UnresolvableNamesRaiseWithTheSystemText) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows cannot remove the current folder";
#else
  std::filesystem::create_directory("gone");
  std::filesystem::current_path("gone");
  std::filesystem::remove((folder_ / "gone"));  // a removed current folder has no path
  ZdFileName file(nullptr);
  std::string set = Raised([&] { file.Set("in.txt"); }).GetMessage();
  // rfind with position 0 tests for a prefix; the system's own text follows and differs between
  // platforms.
  EXPECT_EQ(set.rfind("Could not get full path name -- ", 0), 0u);
  EXPECT_GT(set.size(), std::strlen("Could not get full path name -- "));
  file.SetFileName("f");
  ZdException convert = Raised([&] { file.ConvertToAbsolutePath(); });
  // The quoted name is just "f", which also shows that the failed Set left no directory or
  // extension behind.
  EXPECT_EQ(std::string(convert.GetMessage()).rfind("Could not convert \"f\" into an absolute name -- ", 0), 0u);
  EXPECT_STREQ(convert.GetCallPath(), "ConvertToAbsolutePath() of ZdFileName");
#endif
}

}  // namespace
