// Replacing a file that another program holds open: refused whole after a
// short retry when the holder does not let it be replaced, done when the
// holder lets go within the retry or shares it for deletion. The old file is
// never left half-written, and no temporary file stays behind.
#include <gtest/gtest.h>

#include "Process.h"  // windows.h, without its macros that clash with our names

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../support/TempFolder.h"
#include "OsError.h"
#include "OsFile.h"
#include "OsReplace.h"
#include "settings/AtomicFile.h"

namespace {

// The target opened by "another program", sharing as it says.
HANDLE Hold(const std::string& path, DWORD share) {
  return ::CreateFileW(Wide(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
}

constexpr DWORD kNoReplace = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int Entries(const TempFolder& folder) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
}

class AtomicReplace : public ::testing::Test {
 protected:
  void SetUp() override { PutFile(target_, "old content"); }
  // Saves "new content" over the target through the one replace routine.
  bool Save() {
    os::FileReplacement replacement;
    if (!replacement.Begin(target_)) return false;
    const std::string bytes = "new content";
    const auto size = static_cast<int64_t>(bytes.size());
    return os::WriteFile(replacement.Descriptor(), bytes.data(), size) == size && replacement.Commit();
  }
  TempFolder folder_;
  std::string target_ = folder_ / "settings.cvt";
};

// A holder that does not share deletion keeps its file: the save is refused
// after the retry (EACCES). One that shares deletion lets ReplaceFileW put
// the new file in place.
TEST_F(AtomicReplace, ATargetHeldOpenIsReplacedWholeOrRefusedWhole) {
  for (const DWORD share : {kNoReplace, kShareAll}) {
    SCOPED_TRACE(share == kShareAll ? "the holder shares everything" : "the holder does not share deletion");
    PutFile(target_, "old content");
    HANDLE held = Hold(target_, share);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    errno = 0;
    const bool saved = Save();
    if (share == kNoReplace) {
      EXPECT_FALSE(saved);
      EXPECT_EQ(errno, EACCES);
      EXPECT_FALSE(os::ErrorText(os::LastErrorCode()).empty());
    } else {
      EXPECT_TRUE(saved) << os::ErrorText(os::LastErrorCode());
    }
    ::CloseHandle(held);
    EXPECT_EQ(GetFile(target_), saved ? "new content" : "old content");
    EXPECT_EQ(Entries(folder_), 1);
  }
}

TEST_F(AtomicReplace, AHolderThatLetsGoWithinTheRetryIsOutlasted) {
  HANDLE held = Hold(target_, kNoReplace);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread release([held] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::CloseHandle(held);
  });
  EXPECT_TRUE(Save()) << os::ErrorText(os::LastErrorCode());
  release.join();
  EXPECT_EQ(GetFile(target_), "new content");
  EXPECT_EQ(Entries(folder_), 1);
}

// Saving a settings file: a held or read-only target keeps its old bytes and
// no temporary file is left beside it.
TEST_F(AtomicReplace, ASettingsSaveLeavesAHeldOrReadOnlyFileAsItWas) {
  HANDLE held = Hold(target_, kNoReplace);
  EXPECT_THROW(cvt::ReplaceFileAtomically(target_, "saved"), cvt::FileWriteError);
  ::CloseHandle(held);
  EXPECT_EQ(GetFile(target_), "old content");
  EXPECT_EQ(Entries(folder_), 1);

  ASSERT_TRUE(::SetFileAttributesW(Wide(target_).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(cvt::ReplaceFileAtomically(target_, "saved"), cvt::FileWriteError);
  EXPECT_EQ(GetFile(target_), "old content");
  EXPECT_EQ(Entries(folder_), 1);
  ::SetFileAttributesW(Wide(target_).c_str(), FILE_ATTRIBUTE_NORMAL);

  cvt::ReplaceFileAtomically(target_, "saved");
  EXPECT_EQ(GetFile(target_), "saved");
}

}  // namespace
