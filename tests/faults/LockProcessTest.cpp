// File locks between two processes, as another program sharing the files sees
// them: a settings file being read holds its READ lock, so a writer's TryLock
// fails meanwhile; the library's whole-file copy waits while a writer holds
// its source, and copies what the writer left, whole.
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../support/TempFolder.h"
#include "ZdIO.h"
#include "ZdIOInterface.h"
#include "ZdIOLock.h"
#include "ZdIniFile.h"

namespace {

constexpr uint32_t kReadWrite = ZDIO_OPEN_READ | ZDIO_OPEN_WRITE;

#ifndef _WIN32
// A child process that tells its parent when it starts its work.
class Child {
 public:
  template <class Work>
  explicit Child(Work work) {
    if (::pipe(pipe_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipe_[0]);
      const char started = 's';
      if (::write(pipe_[1], &started, 1) != 1) ::_exit(3);
      ::_exit(work() ? 0 : 1);
    }
    ::close(pipe_[1]);
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    ::close(pipe_[0]);
  }
  bool Started() {
    char byte;
    return pid_ > 0 && ::read(pipe_[0], &byte, 1) == 1;
  }
  bool Running() {
    int status = 0;
    if (exited_ || ::waitpid(pid_, &status, WNOHANG) == 0) return !exited_;
    exited_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  int Wait() {
    int status = 0;
    if (!exited_ && ::waitpid(pid_, &status, 0) == pid_) exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    exited_ = true;
    return exitCode_;
  }

 private:
  int pipe_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool exited_ = false;
  int exitCode_ = -1;
};
#endif

class LockProcess : public ::testing::Test {
 protected:
  void SetUp() override { ZdIOSystem::SetOSCapabilities(); }
  TempFolder folder;
};

TEST_F(LockProcess, SettingsFileBeingReadHoldsItsReadLock) {
#ifdef _WIN32
  GTEST_SKIP() << "forks a child process; tests/windows runs the same two-process cases on Windows";
#else
  // Long enough that reading it takes many polls of the other process.
  const std::string settings = folder / "big.cvt";
  std::string text = "[Conversion Information]\r\n";
  constexpr int kLines = 200000;
  for (int i = 0; i < kLines; ++i) text += "Key " + std::to_string(i) + " = value " + std::to_string(i) + "\r\n";
  PutFile(settings, text);

  Child reader([&] {
    ZdIniFile document(settings.c_str(), true, false);
    return document.GetNumSections() == 1 && document.GetSection(0)->GetNumLines() == kLines;
  });
  ASSERT_TRUE(reader.Started());

  ZdIO writer(settings.c_str(), kReadWrite);
  bool refusedWhileRead = false;
  while (reader.Running()) {
    if (writer.TryLock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0}))
      writer.UnLock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0});
    else
      refusedWhileRead = true;
  }
  EXPECT_EQ(reader.Wait(), 0);
  EXPECT_TRUE(refusedWhileRead);
  // The reader is gone and so is its lock.
  EXPECT_TRUE(writer.TryLock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0}));
  writer.UnLock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0});
  EXPECT_EQ(GetFile(settings), text);
#endif
}

TEST_F(LockProcess, WholeFileCopyWaitsForTheWritersLock) {
#ifdef _WIN32
  GTEST_SKIP() << "forks a child process; tests/windows runs the same two-process cases on Windows";
#else
  const std::string source = folder / "source.txt", target = folder / "target.txt";
  PutFile(source, "old content");
  PutFile(target, "target before");
  const std::string written = "new content, written whole while the copy waited\r\n";

  ZdIO writer(source.c_str(), kReadWrite);
  writer.Lock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0});
  Child copier([&] {
    ZdIOInterface::Copy(target.c_str(), source.c_str());
    return true;
  });
  ASSERT_TRUE(copier.Started());
  // Give the copy time to reach the lock; whatever it does meanwhile, it must
  // not copy the old content.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(copier.Running());
  EXPECT_EQ(GetFile(target), "target before");

  writer.Seek(0);
  writer.Write(written.data(), static_cast<int32_t>(written.size()));
  writer.Flush();
  writer.UnLock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0});
  EXPECT_EQ(copier.Wait(), 0);
  EXPECT_EQ(GetFile(target), written);
#endif
}

}  // namespace
