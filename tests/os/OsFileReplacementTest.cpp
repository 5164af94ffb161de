// The one routine by which the program saves a file whole: the new content is
// durable before it replaces the old, a failed sync leaves the old file, and
// what a killed save left behind is cleared away by the next save.
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../support/SyncRecorder.h"
#include "../support/TempFolder.h"
#include "OsFile.h"
#include "OsReplace.h"

namespace {

bool Save(const std::string& target, const std::string& bytes) {
  os::FileReplacement replacement(target);
  PutFile(replacement.TempName(), bytes);
  return replacement.Commit();
}

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(FileReplacement, NewContentIsSyncedBeforeItReplacesTheTarget) {
  TempFolder folder;
  const std::string target = folder / "doc.cvt";
  PutFile(target, "old");
  SyncRecorder syncs(target);
  ASSERT_TRUE(Save(target, "new"));
  EXPECT_EQ(GetFile(target), "new");
  EXPECT_TRUE(syncs.NewContentSyncedBeforeItReplacedTheTarget());
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"doc.cvt"});
}

TEST(FileReplacement, FailedSyncLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  const std::string target = folder / "doc.cvt";
  PutFile(target, "old");
  SyncRecorder failing(target, true);
  EXPECT_FALSE(Save(target, "new"));
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(GetFile(target), "old");
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"doc.cvt"});
}

#ifndef _WIN32
// The id of a process that has ended.
long EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}
#endif

// A save removes the temporary files of earlier saves of the same document
// whose process has ended, and nothing else.
TEST(FileReplacement, NextSaveRemovesWhatAKilledSaveLeft) {
#ifdef _WIN32
  GTEST_SKIP() << "takes process ids of POSIX (fork, a running process 1)";
#else
  TempFolder folder;
  const std::string target = folder / "doc.cvt";
  PutFile(target, "old");
  const std::string dead = std::to_string(EndedProcess()), mine = std::to_string(::getpid());
  const std::set<std::string> stale = {".doc.cvt." + dead + ".0.tmp", ".doc.cvt." + dead + ".17.tmp"};
  const std::set<std::string> kept = {
      "doc.cvt",
      ".doc.cvt." + mine + ".99.tmp",  // a save of this process, maybe under way
      ".doc.cvt.1.0.tmp",              // a process that is running
      ".other.cvt." + dead + ".0.tmp", // another document's
      ".doc.cvt." + dead + ".tmp",     // not of this naming
      ".doc.cvt.x" + dead + ".0.tmp",
      "doc.cvt." + dead + ".0.tmp",
  };
  for (const std::string& name : stale) PutFile(folder / name, "left");
  for (const std::string& name : kept)
    if (name != "doc.cvt") PutFile(folder / name, "keep");
  ASSERT_TRUE(Save(target, "new"));
  EXPECT_EQ(Names(folder.Path()), kept);
  EXPECT_EQ(GetFile(target), "new");
#endif
}

}  // namespace
