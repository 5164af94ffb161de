#include "OsWriteBack.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "OsFile.h"
#include "OsNullDevice.h"
#include "../support/FaultEnv.h"
#include "../support/TempFolder.h"

namespace {

std::size_t CallsOf(const FaultEnv& env, FaultEnv::Call kind) {
  std::size_t count = 0;
  for (std::size_t n = 1; n <= env.Calls(); ++n) count += env.CallAt(n) == kind ? 1 : 0;
  return count;
}

// A plain file is synced by the helper, on a descriptor of its own that
// stays open after the writer's is closed; the null device (as a pipe) has
// nothing to sync and gets no helper.
TEST(SyncBehind, SyncsAPlainFileOnADescriptorOfItsOwnAndNothingElse) {
  TempFolder folder;
  const std::string plain = folder / "out.txt";
  const struct {
    const char* what;
    std::string path;
    std::size_t helpers;
  } kTargets[] = {{"a plain file", plain, 1}, {"the null device", os::kNullDevice, 0}};
  for (const auto& target : kTargets) {
    SCOPED_TRACE(target.what);
    FaultEnv counting;
    const int fd = os::OpenFile(target.path.c_str(), os::OpenMode{.write = true, .create = true});
    ASSERT_GE(fd, 0);
    ASSERT_EQ(os::WriteFile(fd, "bytes", 5), 5);
    os::SyncBehind syncs;
    syncs.Request(fd);
    ASSERT_TRUE(os::CloseFile(fd));
    EXPECT_TRUE(syncs.Finish());
    EXPECT_EQ(CallsOf(counting, FaultEnv::Call::kDuplicate), target.helpers);
    EXPECT_EQ(CallsOf(counting, FaultEnv::Call::kSync), target.helpers);
  }
}

// A sync that fails on the helper is kept for the writer, who alone can
// fail the work: Finish, which makes the sync asked for, returns it.
TEST(SyncBehind, AFailedSyncIsReturnedByFinish) {
  TempFolder folder;
  const std::string path = folder / "out.txt";
  const int fd = os::OpenFile(path.c_str(), os::OpenMode{.write = true, .create = true});
  ASSERT_GE(fd, 0);
  {
    FaultEnv failing(FaultEnv::Call::kSync, Fault::kIoError);
    os::SyncBehind syncs;
    syncs.Request(fd);
    errno = 0;
    EXPECT_FALSE(syncs.Finish());
    EXPECT_EQ(errno, EIO);
  }
  EXPECT_TRUE(os::CloseFile(fd));
}

}  // namespace
