// Region locks on Windows are mandatory: the bytes a handle holds cannot be
// read or written through another handle (an exclusive lock) or written
// through any handle (a shared one), and the library's locks hold between
// two processes as between two objects.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "../support/TempFolder.h"
#include "OsFile.h"
#include "OsLock.h"
#include "Process.h"
#include "ZdException.h"
#include "ZdIO.h"
#include "ZdIniFile.h"

namespace {

constexpr uint64_t kWhole = 0;
constexpr os::OpenMode kReadWrite{.write = true};

class MandatoryLocks : public ::testing::Test {
 protected:
  void SetUp() override {
    ZdIOSystem::SetOSCapabilities();
    PutFile(path_, "0123456789");
  }
  TempFolder folder_;
  std::string path_ = folder_ / "locked.dat";
};

TEST_F(MandatoryLocks, AnExclusiveRegionRefusesOtherHandlesAndASharedOneRefusesEveryWriter) {
  const int holder = os::OpenFile(path_.c_str(), kReadWrite);
  const int other = os::OpenFile(path_.c_str(), kReadWrite);
  ASSERT_GE(holder, 0);
  ASSERT_GE(other, 0);
  char byte = 0;

  ASSERT_EQ(os::LockRegion(holder, 2, 4, true, false), os::LockResult::kLocked);
  EXPECT_EQ(os::LockRegion(other, 5, 1, false, false), os::LockResult::kBusy);
  if (!RunningUnderWine()) {
    errno = 0;
    EXPECT_EQ(os::ReadFileAt(other, 3, &byte, 1), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(os::WriteFileAt(other, 3, "x", 1), -1);
  }
  EXPECT_EQ(os::ReadFileAt(other, 7, &byte, 1), 1);  // outside the region
  EXPECT_EQ(os::WriteFileAt(holder, 3, "x", 1), 1);  // the holder itself
  EXPECT_TRUE(os::UnlockRegion(holder, 2, 4));
  EXPECT_EQ(os::ReadFileAt(other, 3, &byte, 1), 1);
  EXPECT_EQ(byte, 'x');

  ASSERT_EQ(os::LockRegion(holder, 0, 0, false, false), os::LockResult::kLocked);
  if (!RunningUnderWine()) {
    EXPECT_EQ(os::WriteFileAt(other, 0, "y", 1), -1);
    EXPECT_EQ(os::WriteFileAt(holder, 0, "y", 1), -1);  // a shared lock refuses its holder's writes too
  }
  EXPECT_EQ(os::ReadFileAt(other, 0, &byte, 1), 1);
  EXPECT_EQ(os::LockRegion(other, 0, 0, false, false), os::LockResult::kLocked);
  EXPECT_EQ(os::LockRegion(other, 5, 1, true, false), os::LockResult::kBusy);
  EXPECT_TRUE(os::UnlockRegion(holder, 0, 0));
  EXPECT_TRUE(os::UnlockRegion(other, 0, 0));
  EXPECT_EQ(GetFile(path_), "012x456789");
  os::CloseFile(holder);
  os::CloseFile(other);
}

// A reader of the library meets a file another object holds WRITE-locked with
// a clear error, never with bytes of a half-written state.
TEST_F(MandatoryLocks, TheLibraryReportsALockedFileInsteadOfReadingIt) {
  // Under wine the read succeeds and the reader then waits for its READ lock
  // until the writer lets go, as on a system of advisory locks.
  if (RunningUnderWine()) GTEST_SKIP() << "wine's reads do not look at region locks";
  ZdIO writer(path_.c_str(), ZDIO_OPEN_READ | ZDIO_OPEN_WRITE);
  writer.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
  EXPECT_THROW(ZdIniFile(path_.c_str(), true, false), ZdException);
  writer.UnLock(ZDIO_LOCK_WRITE, kWhole, kWhole);
  ZdIniFile readable(path_.c_str(), true, false);
  EXPECT_EQ(readable.GetNumSections(), 0);
}

TEST_F(MandatoryLocks, LocksHoldBetweenProcesses) {
  auto helper = [&](const char* action) { return Process(ICD_LOCK_HELPER, {path_, action}).Wait(); };
  ZdIO holder(path_.c_str(), ZDIO_OPEN_READ | ZDIO_OPEN_WRITE);
  holder.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
  EXPECT_EQ(helper("try-read"), 1);
  EXPECT_EQ(helper("try-write"), 0);
  EXPECT_EQ(helper("read"), 1);  // a shared lock lets others read

  // The other process's waiting Lock returns once this one lets go.
  Process waiting(ICD_LOCK_HELPER, {path_, "lock-write"});
  ASSERT_TRUE(waiting.Started());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(waiting.Running());
  holder.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
  EXPECT_EQ(waiting.Wait(), 7);

  holder.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
  if (!RunningUnderWine()) {
    EXPECT_EQ(helper("read"), 0);  // an exclusive lock keeps other processes out
  }
  EXPECT_EQ(helper("try-read"), 0);
}

}  // namespace
