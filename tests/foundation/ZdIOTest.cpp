/*
 * Drives buffered file access through ZdIO and the whole-file helpers of ZdIOInterface. Reads and
 * writes pass through a buffer tied to one file position, so many tests place data across its edge
 * or leave bytes pending, then compare the object's view with the file read separately by GetFile.
 * Failures are checked by exact message and call path, since callers see both. Flags are given as
 * numbers: 0x01 permits reading and 0x02 writing.
 */
#include "ZdIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "../support/TempFolder.h"
#include "ZdException.h"
#include "ZdRaised.h"

namespace {


std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  // The term i / 13 shifts the letters, so the text repeats only after 338 bytes. Since 8000 is no
  // multiple of that, a block misplaced by one buffer length shows up in a comparison.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return bytes;
}

class ZdIOTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::string name_ = (folder_ / "data.bin");
};

TEST_F(ZdIOTest, WriteThenReadAcrossTheBufferBoundary) {
  // The length is two full buffers of 8000 bytes and 4011 more, so the data crosses two buffer
  // edges and ends inside a third.
  const std::string bytes = Pattern(20011);
  {
    ZdIO file(name_.c_str(), 0x1B);  // read, write, create, truncate
    // Pieces of 997 bytes do not fit the buffer evenly: the ninth covers bytes 7976 to 8972 and so
    // crosses the edge at 8000. The last piece is 71 bytes long.
    for (size_t at = 0; at < bytes.size(); at += 997)
      file.Write(bytes.data() + at, static_cast<int32_t>(std::min<size_t>(997, bytes.size() - at)));
    EXPECT_EQ(file.GetPosition(), 20011);
    file.FlushToDisk();  // pending bytes reach the file; the position stays
    EXPECT_EQ(GetFile(name_), bytes);
    EXPECT_EQ(file.GetPosition(), 20011);
    file.Seek(0, 0);
    std::string back(bytes.size(), '\0');
    // With true as last argument, a read that cannot deliver every byte raises; with false it
    // returns the smaller count.
    EXPECT_EQ(file.Read(back.data(), static_cast<int32_t>(back.size()), true), 20011);
    EXPECT_EQ(back, bytes);
    EXPECT_TRUE(file.GetIsEOF());
    // Overwrite a stretch that straddles the 8000-byte buffer, then re-read.
    file.Seek(7990, 0);
    file.Write("XXXXXXXXXXXXXXXXXXXX", 20);
    // The write ended at 8010, so this goes back to 7985. The 30 bytes read there are 5 old ones,
    // the 20 written and 5 old ones again.
    file.Seek(-25, 1);
    char around[30];
    file.Read(around, 30, true);
    EXPECT_EQ(std::string(around, 30), bytes.substr(7985, 5) + std::string(20, 'X') + bytes.substr(8010, 5));
    file.Close();
  }
  std::string expected = bytes;
  expected.replace(7990, 20, std::string(20, 'X'));
  EXPECT_EQ(GetFile(name_), expected);
}

TEST_F(ZdIOTest, SeekOriginsAndSeekPastTheEnd) {
  PutFile(name_, "0123456789");
  ZdIO file(name_.c_str(), 0x03);
  // Origin 2 counts from the end, 1 from the current position and 0 from the start: 10 - 3 is 7,
  // and 2 further is 9.
  file.Seek(-3, 2);
  EXPECT_EQ(file.GetPosition(), 7);
  file.Seek(2, 1);
  EXPECT_EQ(file.GetPosition(), 9);
  // Going past the end is allowed and changes nothing until a write. Bytes 10 to 13 then form the
  // gap and the file is 15 bytes long.
  file.Seek(14, 0);
  file.Write("E", 1);  // the gap reads back as zeros
  file.Close();
  EXPECT_EQ(GetFile(name_), std::string("0123456789\0\0\0\0E", 15));

  ZdIO again(name_.c_str(), 0x301);
  EXPECT_STREQ(Raised([&] { again.Seek(0, 3); }).GetMessage(), "Invalid seek operation");
  // The message names the offset as it was passed, not the position of -35 that it leads to in a
  // file of 15 bytes.
  ZdException error = Raised([&] { again.Seek(-50, 2); });
  EXPECT_EQ(std::string(error.GetMessage()),
            "Error: Invalid argument, in repositioning file \"" + name_ + "\" to byte -50 ");
  EXPECT_STREQ(error.GetCallPath(), "Seek() of ZdIO");
}

TEST_F(ZdIOTest, OpenErrorsAsCallersSeeThem) {
  std::string missing = (folder_ / "missing.cvt");
  try {
    ZdIO file(missing.c_str(), 0x301);
    FAIL();
  } catch (ZdFileOpenFailedException& error) {
    // The caller gets the derived exception type, which carries the name and the system's reason
    // in one sentence.
    EXPECT_EQ(std::string(error.GetMessage()), "Error in opening file '" + missing + "'.  No such file or directory.");
    EXPECT_STREQ(error.GetModule(), "ZdIO");
    // The innermost frame comes first in a call path, and frames are separated by CR LF.
    EXPECT_STREQ(error.GetCallPath(), "Open of ZdIO\r\nConstructor(char * sFile...) of ZdIO");
  }
  // Two frames up: a whole-file copy whose source is missing.
  ZdException copy = Raised([&] { ZdIOInterface::Copy(name_.c_str(), missing.c_str()); });
  EXPECT_STREQ(copy.GetCallPath(), "Open of ZdIO\r\nConstructor(char * sFile...) of ZdIO\r\nCopy() of ZdIOInterface");

  // Bad flags and a null name are refused with their own texts, and the object stays closed after
  // either.
  ZdIO file;
  EXPECT_STREQ(Raised([&] { file.Open(name_.c_str(), 0); }).GetMessage(), "Invalid file flags");
  EXPECT_STREQ(Raised([&] { file.Open(nullptr, 0x301); }).GetMessage(), "Null pointer to filename");
  EXPECT_FALSE(file.GetIsOpen());
  EXPECT_STREQ(Raised([&] { file.GetIsEOF(); }).GetMessage(), "Cannot check for EOF on unopened file.");
}

TEST_F(ZdIOTest, FlagsDecideWhatMayBeDone) {
  PutFile(name_, "abc");
  ZdIO reader(name_.c_str(), 0x301);
  ZdException write = Raised([&] { reader.Write("x", 1); });
  EXPECT_STREQ(write.GetMessage(), "Attempt to write to a read-only file");
  EXPECT_STREQ(write.GetCallPath(), "Write() of ZdIO");
  // Truncate checks the permission before anything else, even for a count of 0.
  EXPECT_EQ(std::string(Raised([&] { reader.Truncate(0); }).GetMessage()),
            "Attempt to truncate file \"" + name_ + "\" without write permission.");
  // The flags, not the way the system opened the file, decide whether Read is allowed.
  ZdIO writer(name_.c_str(), 0x02);  // opened read-write, but not flagged for reading
  ZdException read = Raised([&] {
    char byte;
    writer.Read(&byte, 1, false);
  });
  EXPECT_STREQ(read.GetMessage(), "Attempt to read from a write-only file");
  EXPECT_STREQ(read.GetCallPath(), "Read of ZdIO");
  // With 0x20 added, the write lands behind "abc" without a Seek.
  ZdIO appender(name_.c_str(), 0x23);
  appender.Write("de", 2);
  appender.Close();
  EXPECT_EQ(GetFile(name_), "abcde");
}

TEST_F(ZdIOTest, AFailedWriteIsReportedByCloseAndTheFileStillCloses) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ZdIO file("/dev/full", 0x03);  // every write fails: the device is full
  // This write succeeds because three bytes only go into the buffer. The device refuses them when
  // Close empties it, so the result of Close matters to a caller who must know that the data
  // arrived.
  file.Write("abc", 3);
  ZdException error = Raised([&] { file.Close(); });
  EXPECT_TRUE(std::string(error.GetMessage()).starts_with("Unable to write ")) << error.GetMessage();
  EXPECT_TRUE(std::string(error.GetMessage()).ends_with(" of file \"/dev/full\"")) << error.GetMessage();
  EXPECT_STREQ(error.GetCallPath(), "Close() of ZdIO");
  // Close gives up the file even when it raises, so a caller need not and cannot close it again.
  EXPECT_FALSE(file.GetIsOpen());
}

TEST_F(ZdIOTest, TruncateCutsFromTheEnd) {
  struct Case {
    int64_t count;
    int64_t length;
    const char* final_bytes;  // after appending "+" at the new end
  };
  // The count is the number of bytes to remove, except that 0 empties the file. With 3,
  // "01234W6789" becomes "01234W6", 7 bytes long.
  for (Case c : {Case{0, 0, "+"}, Case{3, 7, "01234W6+"}, Case{10, 0, "+"}}) {
    PutFile(name_, "0123456789");
    ZdIO file(name_.c_str(), 0x03);
    file.Seek(5, 0);
    file.Write("W", 1);  // pending bytes are written before the cut
    file.Truncate(c.count);
    // Truncate moves the position to the start, which is why the test seeks to the end before
    // appending.
    EXPECT_EQ(file.GetPosition(), 0);
    EXPECT_EQ(file.GetLength(), c.length);
    file.Seek(0, 2);
    file.Write("+", 1);
    file.Close();
    EXPECT_EQ(GetFile(name_), c.final_bytes) << c.count;
  }
  PutFile(name_, "0123");
  ZdIO file(name_.c_str(), 0x03);
  // Cutting more than the file holds raises instead of emptying it.
  EXPECT_STREQ(Raised([&] { file.Truncate(5); }).GetMessage(),
               "Attempt to truncate 5 bytes from a file which is 4 bytes long");
}

TEST_F(ZdIOTest, PositionedReadsAndWritesLeaveThePositionAlone) {
  PutFile(name_, Pattern(30000));
  ZdIO file(name_.c_str(), 0x03);
  file.Seek(100, 0);
  file.Write("pending", 7);  // still in the buffer
  char seen[7];
  // A positioned read must see bytes that are pending in the buffer, or it would return the old
  // content of the file.
  EXPECT_EQ(file.ReadFrom(100, seen, 7, true), 7);
  EXPECT_EQ(std::string(seen, 7), "pending");
  file.WriteTo(20000, "far", 3);
  // Bytes 105 and 106 are the last two of "pending". The buffer must take the change as well;
  // otherwise writing it out later would undo it.
  file.WriteTo(105, "NG", 2);  // inside the buffered range
  // Still 100 plus the 7 bytes of the ordinary write.
  EXPECT_EQ(file.GetPosition(), 107);
  file.Seek(100, 0);
  file.Read(seen, 7, true);
  EXPECT_EQ(std::string(seen, 7), "pendiNG");
  // Only bytes 29998 and 29999 are left, so 2 is returned. The same request with true raises.
  EXPECT_EQ(file.ReadFrom(29998, seen, 7, false), 2);
  ZdException error = Raised([&] { file.ReadFrom(29998, seen, 7, true); });
  EXPECT_EQ(std::string(error.GetMessage()),
            "Unable to read 7 bytes from position 29998 of file \"" + name_ + "\"; file length is 30000");
  EXPECT_STREQ(error.GetCallPath(), "PositionedRead() of ZdIO\r\nReadFrom() of ZdIO");
  file.Close();
  EXPECT_EQ(GetFile(name_).substr(20000, 3), "far");
}

TEST_F(ZdIOTest, CopiesOpenTheSameFileAtTheSamePlaceWithoutTruncating) {
  ZdIO file(name_.c_str(), 0x1B);
  file.Write("keep me", 7);
  // The clone has its own buffer and reads from the file, so the bytes must be there before it is
  // made.
  file.Flush();
  file.Seek(5, 0);
  ZdIOInterface* clone = file.Clone();
  EXPECT_STREQ(clone->GetFileName(), name_.c_str());
  EXPECT_EQ(clone->GetPosition(), 5);
  // The flags are kept, including the one for truncation, yet opening the clone must not empty the
  // file.
  EXPECT_EQ(clone->GetFlags(), 0x1Bu);
  char rest[2];
  clone->Read(rest, 2, true);
  EXPECT_EQ(std::string(rest, 2), "me");
  // Clone hands over ownership, so the caller deletes the object.
  delete clone;
  // A size above the maximum is reduced to it without an error, and the change of buffer does not
  // move the position.
  file.SetBufferSize(5000000);
  EXPECT_EQ(file.GetBufferSize(), ZdIO::kMaxBufferSize);
  EXPECT_EQ(file.GetPosition(), 5);
}

TEST_F(ZdIOTest, WholeFileOperations) {
  PutFile(name_, "content");
  EXPECT_TRUE(ZdIOInterface::Exists(name_.c_str()));
  EXPECT_EQ(ZdIOInterface::GetFileLength(name_.c_str()), 7);
  std::string copy = (folder_ / "copy.bin");
  // The old target is longer, so the copy is right only if the rest of it is cut off.
  PutFile(copy, "older and longer text");
  // Copy and Rename take the target first and the source second.
  ZdIOInterface::Copy(copy.c_str(), name_.c_str());
  EXPECT_EQ(GetFile(copy), "content");
  // This must be refused before the target is opened for truncation, which would destroy the
  // source.
  ZdException self = Raised([&] { ZdIOInterface::Copy(name_.c_str(), name_.c_str()); });
  EXPECT_EQ(std::string(self.GetMessage()), "Cannot copy file \"" + name_ + "\" onto itself");
  EXPECT_EQ(GetFile(name_), "content");

  std::string renamed = (folder_ / "renamed.bin");
  ZdIOInterface::Rename(renamed.c_str(), copy.c_str());
  EXPECT_FALSE(ZdIOInterface::Exists(copy.c_str()));
  EXPECT_EQ(GetFile(renamed), "content");

  // Creating a file that exists empties it.
  ZdIOInterface::Create(renamed.c_str());
  EXPECT_TRUE(ZdIOInterface::Exists(renamed.c_str()));
  EXPECT_EQ(ZdIOInterface::GetFileLength(renamed.c_str()), 0);
  ZdIOInterface::Delete(renamed.c_str());
  EXPECT_FALSE(ZdIOInterface::Exists(renamed.c_str()));
  ZdIOInterface::Delete(renamed.c_str());  // a missing file is no error
  // A missing file has length 0 like an empty one; only Exists tells them apart.
  EXPECT_EQ(ZdIOInterface::GetFileLength(renamed.c_str()), 0);
}

TEST_F(ZdIOTest, TemporaryNamesAreCreatedAndUnique) {
  std::set<std::string> names;
  for (int i = 0; i < 20; ++i) {
    ZdString name;
    // The call creates the file as well, which reserves the name and keeps the next call from
    // returning it again.
    ZdIOInterface::GetTempFileName(name, folder_.Path().string().c_str(), "cvt");
    EXPECT_TRUE(ZdIOInterface::Exists(name.GetCString()));
    EXPECT_TRUE(name.BeginsWith((folder_.Path() / "cvt").string().c_str()));
    names.insert(name.GetCString());
  }
  EXPECT_EQ(names.size(), 20u);
  ZdString system_temp;
  ZdIOInterface::GetTempFileName(system_temp);
  EXPECT_TRUE(ZdIOInterface::Exists(system_temp.GetCString()));
  // This file lies outside folder_, so the test has to delete it itself.
  ZdIOInterface::Delete(system_temp.GetCString());
  ZdString nowhere;
  ZdException error = Raised([&] { ZdIOInterface::GetTempFileName(nowhere, (folder_ / "no/such").c_str()); });
  EXPECT_TRUE(std::string(error.GetMessage()).starts_with("Could not get temporary file name -- WIN32 : "));
  EXPECT_STREQ(error.GetCallPath(), "GetTempFileName of ZdIOInterface");
}

TEST_F(ZdIOTest, PathsLongerThan260BytesWork) {
  // The path grows by short components, because file systems limit a single name far below 600
  // bytes.
  std::filesystem::path deep = folder_.Path();
  while (deep.string().size() < 600) deep /= "a_rather_long_directory_name_for_testing";
  std::filesystem::create_directories(deep);
  std::string name = (deep / "settings.cvt").string();
  ZdIOInterface::Create(name.c_str());
  ZdIO file(name.c_str(), 0x03);
  file.WriteLine("[Section]");
  // Seeking back makes the reader start at the line just written. ReadLine returns it without its
  // line end.
  file.Seek(0, 0);
  ZdString line;
  file.ReadLine(line);
  EXPECT_TRUE(line == "[Section]");
  EXPECT_STREQ(file.GetFileName(), name.c_str());
  // Beyond what the system accepts, the open fails with a clear exception.
  std::string too_long = folder_.Path().string() + "/" + std::string(5000, 'n');
  try {
    ZdIO never(too_long.c_str(), 0x301);
    FAIL();
  } catch (ZdFileOpenFailedException& error) {
    EXPECT_EQ(std::string(error.GetMessage()), "Error in opening file '" + too_long + "'.  File name too long.");
  }
}

TEST_F(ZdIOTest, CopyBlockMovesOverlappingRegionsEitherWay) {
  const std::string bytes = Pattern(40000);
  struct Case {
    int64_t target, source, length;
  };
  // Moving up by 1000 must copy from the back, and moving down from the front; the other order
  // would overwrite source bytes before they are read. Equal positions must change nothing.
  for (Case c : {Case{1000, 0, 30000}, Case{0, 1000, 30000}, Case{5, 5, 100}}) {
    PutFile(name_, bytes);
    ZdIO file(name_.c_str(), 0x03);
    ZdIOInterface::CopyBlock(file, c.target, c.source, c.length);
    file.Close();
    // The expected text is built from an untouched copy, so source bytes damaged during the move
    // show up.
    std::string expected = bytes;
    expected.replace(static_cast<size_t>(c.target), static_cast<size_t>(c.length),
                     bytes.substr(static_cast<size_t>(c.source), static_cast<size_t>(c.length)));
    EXPECT_EQ(GetFile(name_), expected) << c.target << " " << c.source;
  }
}

// Records what a copy reports and asks for a stop once the reported position reaches the given
// number of chunks.
class CancelAfter : public ZdProgressInterface {
 public:
  explicit CancelAfter(int32_t chunks) : chunks_(chunks) {}
  void SetTitle(const char* title) override { title_ = title; }
  void SetMessage(const char* message) override { message_ = message; }
  void SetRange(int32_t, int32_t high) override { high_ = high; }
  void SetPosition(int32_t position) override { position_ = position; }
  bool GetContinue() override { return position_ < chunks_; }
  std::string title_, message_;
  int32_t high_ = 0, position_ = 0, chunks_;
};

TEST_F(ZdIOTest, CopyReportsProgressAndCanBeCanceled) {
  PutFile(name_, Pattern(20000));
  std::string target = (folder_ / "target.bin");
  // The limit of 100 is never reached, so this copy runs to its end.
  CancelAfter all(100);
  ZdIOInterface::Copy(target.c_str(), name_.c_str(), &all);
  EXPECT_EQ(all.title_, "Copying files...");
  EXPECT_EQ(all.message_, "\"" + name_ + "\" --> \"" + target + "\"");
  // Progress counts chunks of 8192 bytes: 20000 bytes take two full ones and a third of 3616.
  EXPECT_EQ(all.high_, 3);
  EXPECT_EQ(all.position_, 3);
  EXPECT_EQ(GetFile(target), Pattern(20000));

  CancelAfter one(1);
  try {
    ZdIOInterface::Copy(target.c_str(), name_.c_str(), &one);
    FAIL();
  } catch (ZdCanceledException& error) {
    // The stop comes after one chunk, and 20000 - 8192 leaves 11808 bytes.
    EXPECT_STREQ(error.GetMessage(), "Block copy canceled; 11808 bytes remained to be copied");
    EXPECT_STREQ(error.GetModule(), "ZdIOInterface");
    EXPECT_EQ(error.GetLevel(), 3);
    EXPECT_STREQ(error.GetCallPath(), "CopyBlockToFile() of ZdIOInterface\r\nCopy() of ZdIOInterface");
  }
}

}  // namespace
