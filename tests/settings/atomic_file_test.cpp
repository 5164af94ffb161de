#include "settings/AtomicFile.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <filesystem>
#include <string>

#include "../support/EndedProcess.h"
#include "../support/SyncRecorder.h"
#include "../support/TempFolder.h"

namespace cvt {
namespace {

int CountEntries(const std::filesystem::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

const std::string kOld = "[Conversion Information]\r\n; the user's own file, longer than the new one\r\n";

TEST(ReplaceFileAtomically, CreatesOrReplacesWholeContent) {
  TempFolder dir;
  const std::string file = dir / "a.cvt";
  ReplaceFileAtomically(file, "new\r\n");
  EXPECT_EQ(GetFile(file), "new\r\n");
  PutFile(file, kOld);
  ReplaceFileAtomically(file, "x");
  EXPECT_EQ(GetFile(file), "x");
  EXPECT_EQ(CountEntries(dir.Path()), 1);  // no temporary file left behind
}

TEST(ReplaceFileAtomically, KeepsPermissionBitsAndFollowsLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "file modes and symbolic links are POSIX matters";
#else
  TempFolder dir;
  const std::string real = dir / "real.cvt";
  const std::string link = dir / "link.cvt";
  PutFile(real, kOld);
  ::chmod(real.c_str(), 0640);
  std::filesystem::create_symlink(real, link);

  ReplaceFileAtomically(link, "new");

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(GetFile(real), "new");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
#endif
}

// Each case names a target that cannot be written; the error names the target
// and the reason, and the folder is left exactly as it was.
TEST(ReplaceFileAtomically, FailureNamesFileAndReasonAndLeavesFolderAlone) {
  TempFolder dir;
  PutFile(dir / "plain", kOld);
  std::filesystem::create_directory(dir / "sub.cvt");
  struct Case {
    std::string target;
    std::string reason;
  };
  const Case cases[] = {
      {dir / "missing/a.cvt", "No such file or directory"},
      {dir / "plain/a.cvt", "Not a directory"},
      {dir / "sub.cvt", "Is a directory"},
      {dir / std::string(300, 'n') + ".cvt", "File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    try {
      ReplaceFileAtomically(c.target, "new");
      ADD_FAILURE() << "no error";
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.File(), c.target);
#ifdef _WIN32
      // The reason Windows gives for each case differs between its versions
      // (a name too long, a file as a folder): only that there is one.
      const std::string reason = e.Reason();
      EXPECT_FALSE(reason.empty());
#else
      const std::string reason = c.reason;
      EXPECT_EQ(e.Reason(), reason);
#endif
      EXPECT_EQ(std::string(e.what()), "\"" + c.target + "\" cannot be written: " + reason + ".");
    }
    EXPECT_EQ(GetFile(dir / "plain"), kOld);
    EXPECT_EQ(CountEntries(dir.Path()), 2);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "sub.cvt"));
  }
}

TEST(ReplaceFileAtomically, ReadOnlyTargetIsRefused) {
#ifdef _WIN32
  GTEST_SKIP() << "file modes are POSIX; tests/windows refuses a read-only file";
#else
  if (::geteuid() == 0) GTEST_SKIP() << "root may write read-only files";
  TempFolder dir;
  const std::string file = dir / "ro.cvt";
  PutFile(file, kOld);
  ::chmod(file.c_str(), 0444);
  EXPECT_THROW(ReplaceFileAtomically(file, "new"), FileWriteError);
  EXPECT_EQ(GetFile(file), kOld);
  EXPECT_EQ(CountEntries(dir.Path()), 1);
#endif
}

// A disk that fills up part-way through the write (here: a file size limit).
TEST(ReplaceFileAtomically, WriteFailingPartWayLeavesOldFileIntact) {
#ifdef _WIN32
  GTEST_SKIP() << "a file-size limit (setrlimit) is POSIX only";
#else
  TempFolder dir;
  const std::string file = dir / "full.cvt";
  PutFile(file, kOld);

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
  EXPECT_EQ(GetFile(file), kOld);
  EXPECT_EQ(CountEntries(dir.Path()), 1);
#endif
}

// The new file is written through to the disk before it replaces the old
// one: after a power loss the settings file is old or new, never empty.
TEST(ReplaceFileAtomically, NewFileIsOnDiskBeforeItReplacesTheOld) {
  TempFolder dir;
  const std::string file = dir / "a.cvt";
  PutFile(file, kOld);
  SyncRecorder syncs(file);
  ReplaceFileAtomically(file, "new");
  EXPECT_EQ(GetFile(file), "new");
  EXPECT_TRUE(syncs.NewContentSyncedBeforeItReplacedTheTarget());
}

// A save that was killed left its temporary file; the next save of the same
// file removes it.
TEST(ReplaceFileAtomically, NextSaveClearsAwayAKilledSave) {
  TempFolder dir;
  const std::string file = dir / "a.cvt";
  PutFile(file, kOld);
  const EndedProcess killed;
  ASSERT_NE(killed.Id(), 0);
  PutFile(dir / (".a.cvt." + std::to_string(killed.Id()) + ".0.tmp"), "half a sav");
  ReplaceFileAtomically(file, "new");
  EXPECT_EQ(GetFile(file), "new");
  EXPECT_EQ(CountEntries(dir.Path()), 1);
}

}  // namespace
}  // namespace cvt
