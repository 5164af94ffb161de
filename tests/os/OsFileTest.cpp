#include "OsFile.h"
#include "OsLock.h"
#include "OsTemp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "../support/FaultEnv.h"
#include "OsEnv.h"
#include "../support/TempFolder.h"

namespace {

class OsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = temp_.Path().string(); }
  TempFolder temp_;
  std::string folder_;
};

// The variable that names the temporary folder, and setting it.
#ifdef _WIN32
constexpr const char* kTempVariable = "TMP";
void SetVariable(const char* name, const char* value) { _putenv_s(name, value != nullptr ? value : ""); }
#else
constexpr const char* kTempVariable = "TMPDIR";
void SetVariable(const char* name, const char* value) {
  if (value != nullptr) ::setenv(name, value, 1); else ::unsetenv(name);
}
#endif

TEST_F(OsFileTest, TempFilesAreCreatedUniqueAndHonourTmpdir) {
  std::set<std::string> names;
  for (int i = 0; i < 10; ++i) {
    std::string name;
    ASSERT_TRUE(os::MakeTempFile(folder_, "pre", name));
    EXPECT_TRUE(os::FileExists(name.c_str()));
    EXPECT_EQ(os::FileSizeByName(name.c_str()), 0);
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 10u);
  std::string name;
  EXPECT_FALSE(os::MakeTempFile(folder_ + "/missing", "pre", name));
  const char* saved = std::getenv(kTempVariable);
  std::string saved_value = saved ? saved : "";
  // Named with a separator at its end or without, it is given without.
  for (const std::string& named : {folder_, NativeName(folder_ + "/")}) {
    SetVariable(kTempVariable, named.c_str());
    std::string folder;
    ASSERT_TRUE(os::TempFolder(folder));
    EXPECT_EQ(folder, folder_);
  }
  SetVariable(kTempVariable, saved ? saved_value.c_str() : nullptr);
}

TEST_F(OsFileTest, RegionLocksBelongToTheOpenFile) {
  std::string name = folder_ + "/f";
  os::OpenMode write;
  write.write = write.create = true;
  int first = os::OpenFile(name.c_str(), write);
  int second = os::OpenFile(name.c_str(), write);
  int reader = os::OpenFile(name.c_str(), os::OpenMode{});
  ASSERT_GE(first, 0);
  EXPECT_TRUE(os::IsOpenForWriting(first));
  EXPECT_FALSE(os::IsOpenForWriting(reader));
  EXPECT_EQ(os::LockRegion(first, 0, 0, false, false), os::LockResult::kLocked);
  EXPECT_EQ(os::LockRegion(second, 0, 0, false, false), os::LockResult::kLocked);
  EXPECT_EQ(os::LockRegion(second, 5, 1, true, false), os::LockResult::kBusy);
  EXPECT_TRUE(os::UnlockRegion(first, 0, 0));
  EXPECT_TRUE(os::UnlockRegion(second, 0, 0));
  // A length running past the largest offset covers the rest of the file.
  EXPECT_EQ(os::LockRegion(first, 100, UINT64_MAX, true, false), os::LockResult::kLocked);
  EXPECT_EQ(os::LockRegion(second, uint64_t{1} << 40, 1, true, false), os::LockResult::kBusy);
  EXPECT_EQ(os::LockRegion(second, 0, 100, true, false), os::LockResult::kLocked);
  EXPECT_EQ(os::LockRegion(first, uint64_t{1} << 63, 1, true, false), os::LockResult::kFailed);
  EXPECT_EQ(errno, EINVAL);
  // Closing another descriptor of the file drops none of these locks.
  os::CloseFile(reader);
  EXPECT_EQ(os::LockRegion(second, uint64_t{1} << 40, 1, true, false), os::LockResult::kBusy);
  EXPECT_EQ(os::LockRegion(first, 0, 1, false, false), os::LockResult::kBusy);
  for (int fd : {first, second}) os::CloseFile(fd);
}

// Interrupts the first lock call, as a signal arriving during a wait does.
class InterruptedOnce : public os::EnvWrapper {
 public:
  InterruptedOnce() : os::EnvWrapper(&os::CurrentEnv()) { os::SetEnv(this); }
  ~InterruptedOnce() override { os::SetEnv(Target()); }
  bool Lock(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) override {
    if (interrupted_) return Target()->Lock(fd, offset, length, exclusive, wait);
    interrupted_ = true;
    errno = EINTR;
    return false;
  }

 private:
  bool interrupted_ = false;
};

// Locks are made through the Env: a wait a signal interrupts is taken up
// again, and a lock the system fails is a failure, never "busy".
TEST_F(OsFileTest, RegionLocksGoThroughTheEnv) {
  const std::string name = folder_ + "/f";
  const int fd = os::OpenFile(name.c_str(), os::OpenMode{.write = true, .create = true});
  ASSERT_GE(fd, 0);
  {
    InterruptedOnce interrupting;
    EXPECT_EQ(os::LockRegion(fd, 0, 1, true, true), os::LockResult::kLocked);
  }
  EXPECT_TRUE(os::UnlockRegion(fd, 0, 1));
  {
    FaultEnv failing(FaultEnv::Call::kLock, Fault::kIoError);
    EXPECT_EQ(os::LockRegion(fd, 0, 1, true, false), os::LockResult::kFailed);
    EXPECT_EQ(errno, EIO);
  }
  {
    FaultEnv failing(FaultEnv::Call::kWritable, Fault::kIoError);
    EXPECT_FALSE(os::IsOpenForWriting(fd));
  }
  os::CloseFile(fd);
}

TEST_F(OsFileTest, PositionedIoAndLength) {
  std::string name = folder_ + "/g";
  os::OpenMode write;
  write.write = write.create = true;
  int fd = os::OpenFile(name.c_str(), write);
  EXPECT_EQ(os::WriteFileAt(fd, 10, "xyz", 3), 3);
  EXPECT_EQ(os::FileSize(fd), 13);
  char bytes[5];
  EXPECT_EQ(os::ReadFileAt(fd, 11, bytes, 5), 2);
  EXPECT_TRUE(os::SetFileLength(fd, 4));
  EXPECT_EQ(os::FileSize(fd), 4);
  EXPECT_EQ(os::SeekFile(fd, 0, 3), -1);
  os::CloseFile(fd);
  EXPECT_TRUE(os::SameFile(name.c_str(), (folder_ + "/./g").c_str()));
  EXPECT_TRUE(os::RenameFile(name.c_str(), (folder_ + "/h").c_str()));
  EXPECT_TRUE(os::RemoveFile((folder_ + "/h").c_str()));
  EXPECT_FALSE(os::FileExists((folder_ + "/h").c_str()));
}

// A read that fails after some bytes (a bad sector, a dropped network share)
// fails: a caller never receives a short count it could take for the end of
// the file. A write that fails after some bytes says how many it wrote.
TEST_F(OsFileTest, ATransferThatFailsAfterSomeBytesFails) {
  const std::string name = folder_ + "/data";
  const std::string bytes(10000, 'x');
  PutFile(name, bytes);
  struct Case {
    const char* what;
    std::function<int64_t(int fd, char* buffer)> transfer;
    int64_t result;  // after the first call moved half the bytes and the second failed
  };
  const Case cases[] = {
      {"ReadFile", [](int fd, char* buffer) { return os::ReadFile(fd, buffer, 10000); }, -1},
      {"ReadFileAt", [](int fd, char* buffer) { return os::ReadFileAt(fd, 0, buffer, 10000); }, -1},
      {"WriteFile", [](int fd, char* buffer) { return os::WriteFile(fd, buffer, 10000); }, 5000},
      {"WriteFileAt", [](int fd, char* buffer) { return os::WriteFileAt(fd, 0, buffer, 10000); }, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = os::OpenFile(name.c_str(), os::OpenMode{.write = true});
    ASSERT_GE(fd, 0);
    std::string buffer(bytes);
    {
      FaultEnv failing({1, Fault::kShort});
      errno = 0;
      EXPECT_EQ(c.transfer(fd, buffer.data()), c.result);
      EXPECT_TRUE(errno == EIO || errno == ENOSPC) << errno;
    }
    os::CloseFile(fd);
  }
}

}  // namespace
