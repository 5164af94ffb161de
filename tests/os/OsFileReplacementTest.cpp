// The one routine by which the program saves a file whole: the new content is
// durable before it replaces the old, a failed sync leaves the old file, what
// a killed save left behind is cleared away by the next save, and several
// files replaced together are all new or all as they were.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/EndedProcess.h"
#include "../support/FaultEnv.h"
#include "../support/SyncRecorder.h"
#include "../support/TempFolder.h"
#include "OsFile.h"
#include "OsReplace.h"

namespace {

long OwnProcessId() {
#ifdef _WIN32
  return static_cast<long>(::GetCurrentProcessId());
#else
  return static_cast<long>(::getpid());
#endif
}

bool Write(const os::FileReplacement& replacement, const std::string& bytes) {
  const auto size = static_cast<int64_t>(bytes.size());
  return os::WriteFile(replacement.Descriptor(), bytes.data(), size) == size;
}

bool Save(const std::string& target, const std::string& bytes) {
  os::FileReplacement replacement;
  return replacement.Begin(target) && Write(replacement, bytes) && replacement.Commit();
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

// A save removes the temporary files and backups of earlier saves of the same
// document whose process has ended, and nothing else: not another process's
// save that may be under way, not another document's, not a name that only
// looks like one (a number no process id can be: reading it must not throw).
TEST(FileReplacement, NextSaveRemovesWhatAKilledSaveLeft) {
  TempFolder folder;
  const std::string target = folder / "doc.cvt";
  PutFile(target, "old");
  const EndedProcess ended;
  ASSERT_NE(ended.Id(), 0);
  const std::string dead = std::to_string(ended.Id()), mine = std::to_string(OwnProcessId());
  const std::set<std::string> stale = {".doc.cvt." + dead + ".0.tmp", ".doc.cvt." + dead + ".17.tmp",
                                       ".doc.cvt." + dead + ".3.bak"};
  std::set<std::string> kept = {
      "doc.cvt",
      ".doc.cvt." + mine + ".99.tmp",  // a save of this process, maybe under way
      ".other.cvt." + dead + ".0.tmp",  // another document's
      ".doc.cvt." + dead + ".tmp",        // not of this naming
      ".doc.cvt.x" + dead + ".0.tmp",
      "doc.cvt." + dead + ".0.tmp",
      ".doc.cvt." + dead + ".0.old",
      ".doc.cvt.99999999999.0.tmp",  // beyond every process id (and a 32-bit long)
      ".doc.cvt.4294967296.0.tmp",
      ".doc.cvt.999999999999999999999999.0.tmp",
      ".doc.cvt.0.0.tmp",
  };
#ifndef _WIN32
  kept.insert(".doc.cvt.1.0.tmp");  // a process that is running (another's)
#endif
  for (const std::string& name : stale) PutFile(folder / name, "left");
  for (const std::string& name : kept)
    if (name != "doc.cvt") PutFile(folder / name, "keep");
  ASSERT_TRUE(Save(target, "new"));
  EXPECT_EQ(Names(folder.Path()), kept);
  EXPECT_EQ(GetFile(target), "new");
}

// A temporary file is never made through a name planted where it would go
// (a symbolic link to another file): it is created exclusively, under the
// next free name.
TEST(FileReplacement, ANamePlantedAtTheTemporaryNameIsPassedOver) {
  TempFolder folder;
  const std::string target = folder / "doc.cvt";
  const std::string victim = folder / "victim";
  PutFile(target, "old");
  PutFile(victim, "victim");
  os::FileReplacement probe;
  ASSERT_TRUE(probe.Begin(target));
  const std::string taken = probe.TempName();
  probe.Abandon();
  // The names the next saves of this process take: ".doc.cvt.PID.N.tmp".
  const std::string stem = taken.substr(0, taken.rfind('.', taken.size() - 5) + 1);
  const unsigned next = std::stoul(taken.substr(stem.size())) + 1;
  for (unsigned n = next; n < next + 5; ++n) {
    std::error_code error;
    std::filesystem::create_symlink(victim, stem + std::to_string(n) + ".tmp", error);
    if (error) PutFile(stem + std::to_string(n) + ".tmp", "planted");  // where links need a privilege
  }
  ASSERT_TRUE(Save(target, "new"));
  EXPECT_EQ(GetFile(target), "new");
  EXPECT_EQ(GetFile(victim), "victim");
  EXPECT_EQ(Names(folder.Path()).size(), 2u + 5u);
}

// Refused as writing in place would be: a folder, and (on POSIX) a pipe,
// which the rename would replace.
TEST(FileReplacement, RefusesATargetThatIsNoPlainFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "sub");
  os::FileReplacement replacement;
  EXPECT_FALSE(replacement.Begin(folder / "sub"));
  EXPECT_EQ(errno, EISDIR);
#ifndef _WIN32
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(replacement.Begin(folder / "fifo"));
  EXPECT_EQ(errno, EINVAL);
#endif
#ifdef _WIN32
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"sub"});
#else
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"fifo", "sub"}));
#endif
}

// Three files replaced together (two that exist, one new), with every call
// of the work failing in turn, each way: the targets are all new, or all as
// they were, and no temporary file or backup is left.
TEST(CommitTogether, EveryTargetIsNewOrEveryTargetIsOld) {
  TempFolder folder;
  const std::vector<std::string> names = {"out.xml", "report.txt", "review.csv"};
  const std::vector<std::string> old = {"old output", "old report", ""};  // "": the file does not exist
  const auto arrange = [&] {
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directory(folder.Path());
    for (std::size_t i = 0; i < names.size(); ++i)
      if (!old[i].empty()) PutFile(folder / names[i], old[i]);
  };
  const auto work = [&] {
    os::FileReplacement replacements[3];
    std::vector<os::FileReplacement*> all;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!replacements[i].Begin(folder / names[i]) || !Write(replacements[i], "new " + names[i])) return false;
      all.push_back(&replacements[i]);
    }
    return os::CommitTogether(all);
  };
  const auto state = [&] {
    std::vector<std::string> now;
    for (const std::string& name : names)
      now.push_back(std::filesystem::exists(folder / name) ? GetFile(folder / name) : "");
    return now;
  };
  const std::vector<std::string> renewed = {"new out.xml", "new report.txt", "new review.csv"};
  const std::set<std::string> only = {"out.xml", "report.txt", "review.csv"};

  arrange();
  std::vector<FaultEnv::Call> calls;
  {
    FaultEnv counting;
    ASSERT_TRUE(work());
    for (std::size_t n = 1; n <= counting.Calls(); ++n) calls.push_back(counting.CallAt(n));
  }
  ASSERT_EQ(state(), renewed);
  for (const FaultCase& fault : FaultCases(calls.size())) {
    SCOPED_TRACE(fault.Describe());
    arrange();
    bool committed;
    {
      FaultEnv failing(fault);
      committed = work();
    }
    EXPECT_EQ(state(), committed ? renewed : old);
    std::set<std::string> left = Names(folder.Path());
    // A backup whose removal failed after all was done stays until a later
    // save finds its process ended.
    if (committed && calls[fault.call - 1] == FaultEnv::Call::kRemove)
      std::erase_if(left, [](const std::string& name) { return name.ends_with(".bak"); });
    const std::set<std::string> before = {"out.xml", "report.txt"};
    EXPECT_EQ(left, committed ? only : before);
  }
}

}  // namespace
