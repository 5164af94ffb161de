// The one routine by which the program saves a file whole: the new content is
// durable before it replaces the old, a failed sync leaves the old file, what
// a killed save left behind is cleared away by the next save, and several
// files replaced together are all new or all as they were.
#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/EndedProcess.h"
#include "../support/FaultEnv.h"
#include "../support/SyncRecorder.h"
#include "../support/TempFolder.h"
#include "OsEnv.h"
#include "OsFile.h"
#include "OsProgram.h"
#include "OsReplace.h"

namespace {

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
  const std::string dead = std::to_string(ended.Id()), mine = std::to_string(os::OwnProcessId());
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

// Fails every sync of a folder (the sync that makes a rename durable), as a
// failing device would.
class FolderSyncFails : public os::EnvWrapper {
 public:
  FolderSyncFails() : os::EnvWrapper(&os::CurrentEnv()) { os::SetEnv(this); }
  ~FolderSyncFails() override { os::SetEnv(Target()); }
  bool Sync(int fd) override {
    os::FileStatus status;
    if (!Target()->Status(fd, status) || !status.folder) return Target()->Sync(fd);
    errno = EIO;
    return false;
  }
};

// The renames of a commit are made durable by syncing their folders; when a
// sync fails the commit fails, and every target, one that existed and one
// that did not, is put back as it was, with nothing left beside it.
TEST(CommitTogether, AFailedFolderSyncPutsEveryTargetBack) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no folder sync: its renames are written through";
#else
  TempFolder folder;
  std::filesystem::create_directory(folder.Path() / "other");
  const std::string existing = folder / "out.csv", fresh = folder / "other/report.txt";
  PutFile(existing, "old");
  {
    FolderSyncFails failing;
    os::FileReplacement one, two;
    ASSERT_TRUE(one.Begin(existing) && Write(one, "new"));
    ASSERT_TRUE(two.Begin(fresh) && Write(two, "new"));
    os::FileReplacement* both[] = {&one, &two};
    std::size_t failed = 99;
    EXPECT_FALSE(os::CommitTogether(both, &failed));
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(failed, 0u);
    os::FileReplacement alone;
    ASSERT_TRUE(alone.Begin(existing) && Write(alone, "new"));
    EXPECT_FALSE(alone.Commit());
    EXPECT_EQ(errno, EIO);
  }
  EXPECT_EQ(GetFile(existing), "old");
  EXPECT_EQ(Names(folder.Path()), (std::set<std::string>{"other", "out.csv"}));
  EXPECT_TRUE(Names(folder.Path() / "other").empty());
#endif
}

// A name whose links cannot be followed (the system's call fails) is
// refused: saving through it could replace the link with a file.
TEST(FileReplacement, ANameWhoseLinksCannotBeFollowedIsRefused) {
  TempFolder folder;
  const std::string target = folder / "doc.cvt";
  PutFile(target, "old");
  {
    FaultEnv failing(FaultEnv::Call::kRealPath, Fault::kIoError);
    os::FileReplacement replacement;
    EXPECT_FALSE(replacement.Begin(target));
    EXPECT_EQ(errno, EIO);
    EXPECT_TRUE(failing.Injected());
  }
  EXPECT_EQ(GetFile(target), "old");
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"doc.cvt"});
}

// The system's replacement of one file by another, with a backup: when the
// new file cannot be put in place, the target is as it was and no backup is
// left.
TEST(EnvReplace, AFailedReplacementLeavesTheTargetAndNoBackup) {
  TempFolder folder;
  const std::string target = folder / "doc.cvt", backup = folder / ".doc.cvt.bak";
  PutFile(target, "old");
  bool backedUp = true;
  EXPECT_FALSE(os::SystemEnv()->Replace((folder / "missing").c_str(), target.c_str(), backup.c_str(), backedUp));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(backedUp);
  EXPECT_EQ(GetFile(target), "old");
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"doc.cvt"});
}

#ifndef _WIN32
// Who a replaced file belongs to, as another user sees it: owner, group and
// permission bits.
struct Access {
  uid_t owner;
  gid_t group;
  unsigned permissions;
  bool operator==(const Access&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Access& access) {
  return out << access.owner << ":" << access.group << " " << std::oct << access.permissions << std::dec;
}

Access AccessOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {status.st_uid, status.st_gid, status.st_mode & 07777u};
}

// Saves `bytes` over `target` as the user `uid` with primary group `gid` and
// the supplementary `groups`, in a child process; true when the save succeeded.
bool SaveAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::string& target) {
  const pid_t child = ::fork();
  if (child == 0) {
    const bool become = ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
    ::_exit(become && Save(target, "new") ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// A replaced file in a folder a group shares keeps its owner and group where
// the saving user may give them; where only the group may be kept, it is;
// where neither may, the bits of the group and of everyone else are cleared
// rather than handed to the saving user's own group.
TEST(FileReplacement, OwnerAndGroupAreKeptOrTheBitsNarrowedNeverHandedOver) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX owners and groups; Windows keeps the security descriptor (tests/windows)";
#else
  if (::geteuid() != 0) GTEST_SKIP() << "acting as other users needs root";
  constexpr uid_t kOwner = 2001, kSaver = 2002;
  constexpr gid_t kShared = 3001, kSaversOwn = 100;
  struct Case {
    const char* what;
    uid_t uid;
    std::vector<gid_t> groups;  // the first is the primary group
    unsigned folderBits, fileBits;
    Access after;
  };
  const Case cases[] = {
      {"a user who may give the file away (root)", 0, {0}, 02775, 06660, {kOwner, kShared, 06660}},
      {"a member of the shared group", kSaver, {kSaversOwn, kShared}, 0775, 0660, {kSaver, kShared, 0660}},
      {"a member keeps no set-user bit of another owner", kSaver, {kSaversOwn, kShared}, 0775, 06660,
       {kSaver, kShared, 02660}},
      {"a user outside the group", kSaver, {kSaversOwn}, 0777, 0666, {kSaver, kSaversOwn, 0600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder base;
    const std::string folder = base / "shared", target = folder + "/out.csv";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    PutFile(target, "old");
    ASSERT_EQ(::chown(folder.c_str(), kOwner, kShared), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderBits), 0);
    ASSERT_EQ(::chown(target.c_str(), kOwner, kShared), 0);
    ASSERT_EQ(::chmod(target.c_str(), c.fileBits), 0);
    ASSERT_TRUE(SaveAs(c.uid, c.groups.front(), c.groups, target));
    EXPECT_EQ(GetFile(target), "new");
    EXPECT_EQ(AccessOf(target), c.after);
    EXPECT_EQ(Names(folder), std::set<std::string>{"out.csv"});
  }
#endif
}

}  // namespace
