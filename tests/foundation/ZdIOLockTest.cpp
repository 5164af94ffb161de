/*
 * Exercises byte-range locks between several ZdIO objects on one file, within a thread, between
 * threads and between processes. Each object counts its own locks per region, while the operating
 * system decides between different objects. Lock waits for a conflicting holder and TryLock
 * returns false instead; misuse of a single object raises. The capability word that selects the
 * locking method is shared by the process, so the fixture sets it before each of its tests and
 * restores it afterwards.
 */
#include "ZdIOLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <string>
#include <thread>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "../support/TempFolder.h"
#include "ZdException.h"
#include "ZdIO.h"

namespace {

// Given as both offset and length, zero asks for a lock on the whole file.
constexpr uint64_t kWhole = 0;

class ZdIOLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The word is saved first and then detected afresh, so a test does not depend on what an
    // earlier one left in it.
    saved_word_ = ZdIOSystem::GetOSCapabilities();
    ZdIOSystem::SetOSCapabilities();
    PutFile(name_, "0123456789");
  }
  void TearDown() override { ZdIOSystem::SetCapabilityWord(saved_word_); }

#ifndef _WIN32
  // Runs `child` in a forked process and returns its exit code.
  static int InChild(const std::function<int()>& child) {
    pid_t pid = fork();
    // _exit skips the exit handlers and the destructors of the fixture, which belong to the
    // parent, and does not flush output buffers copied by the fork a second time.
    if (pid == 0) _exit(child());
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which matches no exit code the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
#endif

  uint32_t saved_word_ = 0;
  TempFolder folder_;
  std::string name_ = (folder_ / "locked.dat");
};

TEST_F(ZdIOLockTest, NestedLocksCountAndTakeTheOSLockOnce) {
  ZdIO holder(name_.c_str(), 0x03);
  ZdIO other(name_.c_str(), 0x03);
  holder.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
  holder.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
  EXPECT_EQ(holder.GetLockCount(0, 0), 2);
  // UnLock returns true only when the last nested lock is gone: the count goes from 2 to 1 with
  // false, then to 0 with true.
  EXPECT_FALSE(holder.UnLock(ZDIO_LOCK_WRITE, kWhole, kWhole));
  EXPECT_FALSE(other.TryLock(ZDIO_LOCK_READ, kWhole, kWhole));  // still held
  EXPECT_TRUE(holder.UnLock(ZDIO_LOCK_WRITE, kWhole, kWhole));
  EXPECT_EQ(holder.GetLockCount(0, 0), 0);
  EXPECT_TRUE(other.TryLock(ZDIO_LOCK_READ, kWhole, kWhole));
  EXPECT_TRUE(holder.UnLock(ZDIO_LOCK_READ, uint64_t{100}, uint64_t{5}));  // never locked: true, nothing changes
  // Regions that do not overlap do not conflict.
  other.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
  // Lock waits without limit, so the READ lock of the other object had to end first; otherwise
  // this call would never return.
  holder.Lock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{10});
  // A region ends before offset plus length: 0 with length 10 covers bytes 0 to 9. Byte 10 is
  // free, while byte 9 in the next check is taken.
  EXPECT_TRUE(other.TryLock(ZDIO_LOCK_WRITE, uint64_t{10}, uint64_t{10}));
  EXPECT_FALSE(other.TryLock(ZDIO_LOCK_WRITE, uint64_t{9}, uint64_t{1}));
}

TEST_F(ZdIOLockTest, SharedReadersExcludeAWriterWithoutWaiting) {
  ZdIO first(name_.c_str(), 0x301);
  ZdIO second(name_.c_str(), 0x301);
  ZdIO writer(name_.c_str(), 0x03);
  first.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
  second.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
  EXPECT_FALSE(writer.TryLock(ZDIO_LOCK_WRITE, kWhole, kWhole));
  EXPECT_EQ(writer.GetLockCount(0, 0), 0);
  // The failed TryLock left nothing behind, so the writer may now
  // read-lock the same region.
  EXPECT_TRUE(writer.TryLock(ZDIO_LOCK_READ, kWhole, kWhole));
  first.Close();  // closing ends the object's locks
  second.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
  writer.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
  // The writer gave up its own READ lock first, since one object may not hold both kinds on a
  // region. Success now shows that closing the first reader released its lock.
  EXPECT_TRUE(writer.TryLock(ZDIO_LOCK_WRITE, kWhole, kWhole));
}

// What is written under a WRITE lock is in the file once the lock ends, for
// the next holder to read (and before any mandatory lock of another program
// could refuse the write).
TEST_F(ZdIOLockTest, ReleasingAWriteLockFlushesWhatWasWrittenUnderIt) {
  ZdIO writer(name_.c_str(), 0x03);
  writer.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
  // Two bytes stay in the writer's buffer. GetFile does not read through this object, so it sees
  // them only if UnLock wrote them out.
  writer.Write("ab", 2);
  writer.UnLock(ZDIO_LOCK_WRITE, kWhole, kWhole);
  EXPECT_EQ(GetFile(name_), "ab23456789");
  writer.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
  writer.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
}

TEST_F(ZdIOLockTest, ConflictingKindOnTheSameObjectRaises) {
  ZdIO file(name_.c_str(), 0x03);
  // This form takes offset and length as 32-bit halves, low half first. It names the same region
  // as the 64-bit call below, offset 16 and length 4.
  file.Lock(ZDIO_LOCK_READ, uint32_t{16}, uint32_t{0}, uint32_t{4}, uint32_t{0});
  try {
    file.Lock(ZDIO_LOCK_WRITE, uint64_t{16}, uint64_t{4});
    FAIL();
  } catch (ZdException& error) {
    EXPECT_EQ(std::string(error.GetMessage()),
              "Could not establish a WRITE lock of length 4 at offset 16; READ lock already held! (" + name_ + ")");
    EXPECT_STREQ(error.GetCallPath(), "Lock() of ZdIOInterface");
  }
  EXPECT_EQ(file.GetLockCount(16, 4), 1);
  // Even TryLock raises here. False is kept for a region held by another object, whereas asking
  // for the other kind on the same object is an error of the caller.
  EXPECT_THROW(file.TryLock(ZDIO_LOCK_WRITE, uint64_t{16}, uint64_t{4}), ZdException);
}

// A WRITE lock needs a file opened for writing; the refusal says so, names
// the file, leaves no lock behind, and READ still works on the same object.
TEST_F(ZdIOLockTest, WriteLockOnAFileOpenedForReadingSaysWhatIsWrong) {
  ZdIO reader(name_.c_str(), 0x301);
  const std::string expected = "Could not lock file -- a WRITE lock needs the file opened for writing; it is open for "
                               "reading only (" + name_ + ")";
  // Both the waiting and the non-waiting call must refuse, and neither may count a lock.
  for (bool wait : {true, false}) {
    try {
      if (wait)
        reader.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
      else
        reader.TryLock(ZDIO_LOCK_WRITE, kWhole, kWhole);
      ADD_FAILURE() << "no exception, wait " << wait;
    } catch (ZdException& error) {
      EXPECT_EQ(std::string(error.GetMessage()), expected);
    }
    EXPECT_EQ(reader.GetLockCount(0, 0), 0);
  }
  EXPECT_TRUE(reader.TryLock(ZDIO_LOCK_READ, kWhole, kWhole));
}

TEST_F(ZdIOLockTest, ClosedObjectHasNoBaseLock) {
  ZdIO closed;
  struct Case {
    const char* call_path;
    std::function<void(ZdIO&)> operation;
  };
  const Case cases[] = {
      {"Lock() of ZdIOInterface", [](ZdIO& f) { f.Lock(ZDIO_LOCK_READ, kWhole, kWhole); }},
      {"TryLock() of ZdIOInterface", [](ZdIO& f) { f.TryLock(ZDIO_LOCK_READ, kWhole, kWhole); }},
      {"UnLock() of ZdIOInterface", [](ZdIO& f) { f.UnLock(ZDIO_LOCK_READ, kWhole, kWhole); }},
  };
  for (const Case& c : cases) {
    try {
      c.operation(closed);
      ADD_FAILURE() << c.call_path;
    } catch (ZdException& error) {
      // The parentheses normally hold the file name; they are empty because nothing was opened.
      EXPECT_STREQ(error.GetMessage(), "Base lock not setup ()");
      EXPECT_STREQ(error.GetModule(), "ZdIOInterface");
      EXPECT_STREQ(error.GetCallPath(), c.call_path);
    }
  }
}

TEST_F(ZdIOLockTest, BlockingLockWaitsForTheHolder) {
  ZdIO holder(name_.c_str(), 0x03);
  ZdIO waiter(name_.c_str(), 0x03);
  holder.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
  std::atomic<bool> acquired{false};
  std::thread thread([&] {
    waiter.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
    acquired = true;
  });
  // A slow machine cannot make the next check fail wrongly: the flag stays false as long as the
  // READ lock is held, however late the thread starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(acquired);  // cannot be granted while the READ lock is held
  holder.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
  // Joining before the checks below ensures that the thread has finished with the waiter.
  thread.join();
  EXPECT_TRUE(acquired);
  EXPECT_EQ(waiter.GetLockCount(0, 0), 1);
}

TEST_F(ZdIOLockTest, LocksHoldAcrossProcesses) {
#ifdef _WIN32
  GTEST_SKIP() << "forks a child process; tests/windows covers two processes on Windows";
#else
  ZdIO holder(name_.c_str(), 0x03);
  holder.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
  auto try_in_child = [&](uint32_t kind) {
    return InChild([&] {
      // The child opens the file anew. The copy of the holder it got from the fork already counts
      // a READ lock, so it could not stand for a stranger.
      ZdIO file(name_.c_str(), 0x03);
      return file.TryLock(kind, kWhole, kWhole) ? 1 : 0;
    });
  };
  EXPECT_EQ(try_in_child(ZDIO_LOCK_READ), 1);
  EXPECT_EQ(try_in_child(ZDIO_LOCK_WRITE), 0);

  // A child's blocking Lock returns once the parent lets go.
  pid_t pid = fork();
  if (pid == 0) {
    ZdIO file(name_.c_str(), 0x03);
    file.Lock(ZDIO_LOCK_WRITE, kWhole, kWhole);
    // The exit code 7 tells a granted lock from a child that ended in some other way.
    _exit(7);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int status = 0;
  // With WNOHANG, waitpid returns 0 while the child is still running.
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0);  // still waiting
  holder.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(WEXITSTATUS(status), 7);
#endif
}

TEST_F(ZdIOLockTest, PlainLockPathIsExclusiveAndPolls) {
  // Startup records 7. With only 1 set, the simpler lock is used, which knows no sharing: even two
  // READ locks exclude each other.
  ZdIOSystem::SetCapabilityWord(1);
  ZdIO first(name_.c_str(), 0x03);
  ZdIO second(name_.c_str(), 0x03);
  first.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
  EXPECT_FALSE(second.TryLock(ZDIO_LOCK_READ, kWhole, kWhole));
  std::atomic<bool> acquired{false};
  std::thread thread([&] {
    second.Lock(ZDIO_LOCK_READ, kWhole, kWhole);
    acquired = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(acquired);
  first.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
  thread.join();
  EXPECT_TRUE(acquired);
  second.UnLock(ZDIO_LOCK_READ, kWhole, kWhole);
}

TEST(ZdIOSystem, StartupRecordsExtendedLocks) {
  // Clearing the word first makes sure that the 7 comes from the detection and not from an earlier
  // test.
  ZdIOSystem::SetCapabilityWord(0);
  ZdIOSystem::SetOSCapabilities();
  EXPECT_EQ(ZdIOSystem::GetOSCapabilities(), 7u);
  EXPECT_STREQ(ZdLockKindName(ZDIO_LOCK_READ), "READ");
  EXPECT_STREQ(ZdLockKindName(ZDIO_LOCK_WRITE), "WRITE");
}

}  // namespace
