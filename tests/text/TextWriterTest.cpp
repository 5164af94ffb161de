#include "platform/text/TextWriter.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <cstring>
#include <string>

#include "../support/TempFolder.h"
#include "OsFile.h"

namespace {

TEST(TextWriter, StoresEveryLineFeedAsCarriageReturnLineFeed) {
  TempFolder folder;
  const std::string path = folder / "out.txt";
  for (std::size_t block : {2, 3, 1 << 16}) {
    TextWriter writer(block);
    ASSERT_TRUE(writer.Open(path.c_str()));
    ASSERT_TRUE(writer.Empty());
    writer.Write("ab\ncd", 5);
    writer.Write("\n", 1);
    writer.Write("\n\nx\r", 4);
    ASSERT_TRUE(writer.Close()) << writer.Error();
    EXPECT_EQ(GetFile(path), "ab\r\ncd\r\n\r\n\r\nx\r") << "block " << block;
  }
}

TEST(TextWriter, OpenLeavesAnExistingFileUntilEmptied) {
  TempFolder folder;
  const std::string path = folder / "out.txt";
  PutFile(path, "keep");
  {
    TextWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.Discard();
  }
  EXPECT_EQ(GetFile(path), "keep");  // existing file: Discard does not remove it
  TextWriter writer;
  ASSERT_TRUE(writer.Open(path.c_str()));
  EXPECT_EQ(GetFile(path), "keep");
  ASSERT_TRUE(writer.Empty());
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(GetFile(path), "");
}

TEST(TextWriter, DiscardRemovesOnlyAFileItCreated) {
  TempFolder folder;
  const std::string path = folder / "new.txt";
  TextWriter writer;
  ASSERT_TRUE(writer.Open(path.c_str()));
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  writer.Discard();
  EXPECT_NE(::stat(path.c_str(), &status), 0);
}

// A descriptor the writer is given (a staged file) stays its owner's: the
// writer writes from its position, Close leaves it open and Discard leaves
// the file.
TEST(TextWriter, WritesToAGivenDescriptorAndLeavesItOpen) {
  TempFolder folder;
  const std::string path = folder / "staged.txt";
  const int fd = os::OpenFile(path.c_str(), os::OpenMode{.write = true, .create = true});
  ASSERT_GE(fd, 0);
  ASSERT_EQ(os::WriteFile(fd, "head ", 5), 5);
  TextWriter writer;
  writer.OpenDescriptor(fd);
  writer.Write("a\nb", 3);
  ASSERT_TRUE(writer.Close()) << writer.Error();
  EXPECT_EQ(os::WriteFile(fd, "!", 1), 1);  // still open
  writer.OpenDescriptor(fd);
  writer.Discard();
  EXPECT_TRUE(os::CloseFile(fd));
  EXPECT_EQ(GetFile(path), "head a\r\nb!");
}

TEST(TextWriter, RefusesAFileInAMissingFolder) {
  TempFolder folder;
  TextWriter writer;
  EXPECT_FALSE(writer.Open((folder / "no/such/out.txt").c_str()));
  EXPECT_EQ(writer.Error(), "No such file or directory");
  EXPECT_FALSE(writer.Open(folder.Path().string().c_str()));
  EXPECT_EQ(writer.Error(), "Is a directory");
}

TEST(TextWriter, FullDeviceFailsAndCountsNoUnit) {
#ifdef _WIN32
  GTEST_SKIP() << "a full device (/dev/full) is POSIX only";
#else
  TextWriter writer(8);
  ASSERT_TRUE(writer.Open("/dev/full"));
  for (int unit = 0; unit < 5; ++unit) {
    writer.Write("abcd\n", 5);
    writer.EndUnit();
  }
  EXPECT_FALSE(writer.Close());
  EXPECT_EQ(writer.Error(), "No space left on device");
  EXPECT_EQ(writer.UnitsWritten(), 0u);
#endif
}

// A file-size limit makes the system accept only part of a block: units that
// reached the file in full are counted, the one cut in two and later ones not.
TEST(TextWriter, CountsOnlyUnitsThatReachedTheFileInFull) {
#ifdef _WIN32
  GTEST_SKIP() << "a file-size limit (setrlimit) is POSIX only";
#else
  TempFolder folder;
  const std::string path = folder / "out.txt";
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  TextWriter writer(64, 3);  // a flush after every third unit
  ASSERT_TRUE(writer.Open(path.c_str()));
  for (int unit = 0; unit < 7; ++unit) {
    writer.Write("abc\n", 4);  // 5 bytes each once stored
    writer.EndUnit();
  }
  const bool closed = writer.Close();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(closed);
  EXPECT_EQ(writer.UnitsWritten(), 4u);
  EXPECT_EQ(GetFile(path).size(), 20u);
#endif
}

// Units built in place: the buffer goes out in whole pages and keeps the
// rest, so the file gets every byte in order and every unit is counted once.
TEST(TextWriter, UnitsBuiltInPlaceReachTheFileInOrder) {
  TempFolder folder;
  const std::string path = folder / "out.txt";
  TextWriter writer(10000, 64);
  ASSERT_TRUE(writer.Open(path.c_str()));
  std::string expected;
  for (int unit = 0; unit < 3000; ++unit) {
    const std::string text = std::to_string(unit) + std::string(unit % 300, 'x') + "\r\n";
    char* place = writer.Reserve(text.size());
    std::memcpy(place, text.data(), text.size());
    writer.Commit(text.size());
    writer.EndUnit();
    expected += text;
  }
  ASSERT_TRUE(writer.Close()) << writer.Error();
  EXPECT_EQ(writer.UnitsWritten(), 3000u);
  EXPECT_TRUE(GetFile(path) == expected);
}

// A write failure in the middle of a unit leaves the file ending in the last
// whole unit: no torn unit stays behind.
TEST(TextWriter, UnitsBuiltInPlaceAreCountedOnlyWhenWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "a file-size limit (setrlimit) is POSIX only";
#else
  TempFolder folder;
  const std::string path = folder / "out.txt";
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  limited.rlim_cur = 10000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  TextWriter writer(9000);
  ASSERT_TRUE(writer.Open(path.c_str()));
  for (int unit = 0; unit < 100; ++unit) {  // 100 units of 300 bytes
    std::memset(writer.Reserve(300), 'a' + unit % 26, 300);
    writer.Commit(300);
    writer.EndUnit();
  }
  const bool closed = writer.Close();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(closed);
  EXPECT_EQ(writer.UnitsWritten(), 33u);  // 10000 bytes hold 33 whole units
  EXPECT_EQ(GetFile(path).size(), 9900u);  // the torn 34th is cut off again
#endif
}

}  // namespace
