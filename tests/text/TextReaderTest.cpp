#include "platform/text/TextReader.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/TempFolder.h"

namespace {

// Reads the whole file in pieces of the given size through a reader whose
// block is blockSize bytes, so that every rule also meets a block boundary.
std::string ReadAll(const std::string& path, std::size_t blockSize, std::size_t piece) {
  TextReader reader(blockSize);
  EXPECT_TRUE(reader.Open(path.c_str())) << reader.Error();
  std::string all, buffer(piece, '\0');
  while (std::size_t got = reader.Read(buffer.data(), piece)) all.append(buffer, 0, got);
  EXPECT_FALSE(reader.Failed());
  return all;
}

// The same, the way the run reads records: pieces noting line feeds, each
// followed by a line feed taken when there is one.
std::string ReadAllAsRecords(const std::string& path, std::size_t blockSize, std::size_t piece) {
  TextReader reader(blockSize);
  EXPECT_TRUE(reader.Open(path.c_str())) << reader.Error();
  std::string all, buffer(piece, '\0');
  for (;;) {
    bool seen = false;
    const std::size_t got = reader.ReadNotingLineFeeds(buffer.data(), piece, seen);
    all.append(buffer, 0, got);
    EXPECT_EQ(seen, buffer.substr(0, got).find('\n') != std::string::npos);
    if (got < piece) break;
    if (reader.TakeIf('\n')) all += '\n';
  }
  EXPECT_FALSE(reader.Failed());
  return all;
}

TEST(TextReader, DropsEveryCarriageReturnAndStopsAtCtrlZ) {
  struct Case {
    std::string bytes, text;
  } cases[] = {
      {"", ""},
      {"ab\r\ncd\n", "ab\ncd\n"},
      {"\r\r\r", ""},
      {"a\rb\r\rc\r", "abc"},
      {"abc\x1a" "def\r\n", "abc"},
      {"\x1a" "abc", ""},
      {"ab\r\x1a\r\n", "ab"},
      {std::string("a\0b\n", 4), std::string("a\0b\n", 4)},
      {std::string(50, 'x') + "\r\n" + std::string(50, 'y') + "\r\n", std::string(50, 'x') + "\n" + std::string(50, 'y') + "\n"},
      {std::string(70, 'x') + "\n\r" + std::string(30, 'y') + "\x1a" + std::string(40, 'z'), std::string(70, 'x') + "\n" + std::string(30, 'y')},
      {std::string(33, '\r') + "ab" + std::string(33, '\r') + "\n", "ab\n"},
  };
  TempFolder folder;
  const std::string path = folder / "in.txt";
  for (const Case& c : cases) {
    PutFile(path, c.bytes);
    for (std::size_t block : {1, 2, 3, 40, 1 << 16})
      for (std::size_t piece : {1, 2, 7, 33}) {
        EXPECT_EQ(ReadAll(path, block, piece), c.text) << "block " << block << " piece " << piece;
        EXPECT_EQ(ReadAllAsRecords(path, block, piece), c.text) << "block " << block << " piece " << piece;
      }
  }
}

TEST(TextReader, TakeIfConsumesOnlyAMatchingCharacter) {
  TempFolder folder;
  const std::string path = folder / "in.txt";
  PutFile(path, "ab\r\nc");
  TextReader reader(2);
  ASSERT_TRUE(reader.Open(path.c_str()));
  char two[2];
  ASSERT_EQ(reader.Read(two, 2), 2u);
  EXPECT_FALSE(reader.TakeIf('x'));
  EXPECT_TRUE(reader.TakeIf('\n'));
  EXPECT_FALSE(reader.TakeIf('\n'));
  EXPECT_EQ(reader.Read(two, 2), 1u);
  EXPECT_EQ(two[0], 'c');
  EXPECT_FALSE(reader.TakeIf('c'));
  EXPECT_EQ(reader.BytesRead(), 5u);
  EXPECT_EQ(reader.Size(), 5u);
}

TEST(TextReader, ReadNotingLineFeedsTellsWhetherALineFeedWasCopied) {
  TempFolder folder;
  const std::string path = folder / "in.txt";
  const std::string text = std::string(40, 'a') + "\n" + std::string(40, 'b') + "\r\n";
  PutFile(path, text);
  for (std::size_t block : {7, 1 << 16}) {
    TextReader reader(block);
    ASSERT_TRUE(reader.Open(path.c_str()));
    char buffer[64];
    bool seen = true;
    EXPECT_EQ(reader.ReadNotingLineFeeds(buffer, 40, seen), 40u);
    EXPECT_FALSE(seen);
    EXPECT_EQ(reader.ReadNotingLineFeeds(buffer, 20, seen), 20u);
    EXPECT_TRUE(seen);
    EXPECT_EQ(std::string(buffer, 20), "\n" + std::string(19, 'b'));
    EXPECT_EQ(reader.ReadNotingLineFeeds(buffer, 64, seen), 22u);
    EXPECT_TRUE(seen);
  }
}

// Every length around the 32-byte steps of the copy, with a line feed first,
// in the middle, last, or nowhere.
TEST(TextReader, ReadNotingLineFeedsFindsALineFeedAnywhere) {
  TempFolder folder;
  const std::string path = folder / "in.txt";
  for (std::size_t length : {1, 2, 31, 32, 33, 40, 63, 64, 65, 200}) {
    for (std::size_t at : {length, std::size_t{0}, length / 2, length - 1}) {
      std::string text(length, 'a');
      if (at < length) text[at] = '\n';
      PutFile(path, text + "zz");
      TextReader reader;
      ASSERT_TRUE(reader.Open(path.c_str()));
      std::string copy(length, '\0');
      bool seen = false;
      ASSERT_EQ(reader.ReadNotingLineFeeds(copy.data(), length, seen), length);
      EXPECT_EQ(seen, at < length) << "length " << length << " at " << at;
      EXPECT_EQ(copy, text);
    }
  }
}

// The copy looks first for any byte at or below Ctrl-Z and only then tells
// which: control bytes that are not line ends or Ctrl-Z (a tab, byte 1, byte
// 25) and bytes just above or with the high bit set, beside a line feed, a
// carriage return, a Ctrl-Z or none, anywhere in records around the 32-byte
// steps, read as the text-mode rules say.
TEST(TextReader, ControlBytesBesideLineEndsAndCtrlZAreToldApart) {
  TempFolder folder;
  const std::string path = folder / "in.txt";
  auto textMode = [](std::string bytes) {
    bytes = bytes.substr(0, bytes.find('\x1a'));
    std::erase(bytes, '\r');
    return bytes;
  };
  for (const std::size_t length : {32, 40, 64, 200})
    for (const char other : {'\x01', '\t', '\x0b', '\x19', '\x1b', ' ', '\x8a', '\x9a', '\xff'})
      for (const char special : {'\n', '\r', '\x1a', 'a'})
        for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{31}, length / 2 + 1, length - 1}) {
          std::string text = std::string(length, 'a') + "\n" + std::string(length, 'b');
          text[(at + 7) % length] = other;
          text[at] = special;
          PutFile(path, text);
          EXPECT_EQ(ReadAllAsRecords(path, 4096, length), textMode(text))
              << "length " << length << ", byte " << int(other) << ", special " << int(special) << " at " << at;
        }
}

TEST(TextReader, RefusesMissingFilesAndFolders) {
  TempFolder folder;
  TextReader reader;
  EXPECT_FALSE(reader.Open((folder / "missing").c_str()));
  EXPECT_EQ(reader.Error(), "No such file or directory");
  EXPECT_FALSE(reader.Open(folder.Path().string().c_str()));
  EXPECT_EQ(reader.Error(), "Is a directory");
}

}  // namespace
