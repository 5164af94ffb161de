#include "settings/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "TempFolder.h"

namespace cvt {
namespace {
using cvt_test::CountEntries;
using cvt_test::ReadBytes;
using cvt_test::TempFolder;
using cvt_test::WriteBytes;

const std::string kOld = "[Conversion Information]\r\n; the user's own file, longer than the new one\r\n";

TEST(ReplaceFileAtomically, CreatesOrReplacesWholeContent) {
  TempFolder dir;
  const std::string file = dir.File("a.cvt");
  ReplaceFileAtomically(file, "new\r\n");
  EXPECT_EQ(ReadBytes(file), "new\r\n");
  WriteBytes(file, kOld);
  ReplaceFileAtomically(file, "x");
  EXPECT_EQ(ReadBytes(file), "x");
  EXPECT_EQ(CountEntries(dir.path()), 1);  // no temporary file left behind
}

TEST(ReplaceFileAtomically, KeepsPermissionBitsAndFollowsLinks) {
  TempFolder dir;
  const std::string real = dir.File("real.cvt");
  const std::string link = dir.File("link.cvt");
  WriteBytes(real, kOld);
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, link);

  ReplaceFileAtomically(link, "new");

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Each case names a target that cannot be written; the error names the target
// and the reason, and the folder is left exactly as it was.
TEST(ReplaceFileAtomically, FailureNamesFileAndReasonAndLeavesFolderAlone) {
  TempFolder dir;
  WriteBytes(dir.File("plain"), kOld);
  std::filesystem::create_directory(dir.File("sub.cvt"));
  struct Case {
    std::string target;
    std::string reason;
  };
  const Case cases[] = {
      {dir.File("missing/a.cvt"), "No such file or directory"},
      {dir.File("plain/a.cvt"), "Not a directory"},
      {dir.File("sub.cvt"), "Is a directory"},
      {dir.File(std::string(300, 'n') + ".cvt"), "File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    try {
      ReplaceFileAtomically(c.target, "new");
      ADD_FAILURE() << "no error";
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.File(), c.target);
      EXPECT_EQ(e.Reason(), c.reason);
      EXPECT_EQ(std::string(e.what()), "Cannot write \"" + c.target + "\": " + c.reason);
    }
    EXPECT_EQ(ReadBytes(dir.File("plain")), kOld);
    EXPECT_EQ(CountEntries(dir.path()), 2);
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("sub.cvt")));
  }
}

TEST(ReplaceFileAtomically, ReadOnlyTargetIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
  TempFolder dir;
  const std::string file = dir.File("ro.cvt");
  WriteBytes(file, kOld);
  ::chmod(file.c_str(), 0444);
  EXPECT_THROW(ReplaceFileAtomically(file, "new"), FileWriteError);
  EXPECT_EQ(ReadBytes(file), kOld);
  EXPECT_EQ(CountEntries(dir.path()), 1);
}

// A disk that fills up part-way through the write (here: a file size limit).
TEST(ReplaceFileAtomically, WriteFailingPartWayLeavesOldFileIntact) {
  TempFolder dir;
  const std::string file = dir.File("full.cvt");
  WriteBytes(file, kOld);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  std::string reason;
  try {
    ReplaceFileAtomically(file, std::string(100, 'x'));
  } catch (const FileWriteError& e) {
    reason = e.Reason();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(reason, "File too large");
  EXPECT_EQ(ReadBytes(file), kOld);
  EXPECT_EQ(CountEntries(dir.path()), 1);
}

}  // namespace
}  // namespace cvt
