// ByteSink: what reaches the file is exactly what was handed over, in order,
// whatever the sizes of the pieces and however they were handed over, also
// across the write-behind of a long output.
#include "formats/common/ByteSink.h"

#include <gtest/gtest.h>

#include <string>

#include "../../support/TempFolder.h"

namespace {

// Pieces of every short size (the copies without a call: 1 to 3, 4 to 7, 8 to
// 16 bytes), longer ones, and now and then one longer than the sink's block,
// handed over in turn through Write and through Reserve and Commit, for some
// 20 MB: more than two spans of write-behind.
TEST(ByteSink, WritesEveryPieceInOrderWhateverItsSize) {
  TempFolder folder;
  const std::string path = folder / "out.bin";
  PutFile(path, "old content");
  ByteSink sink;
  ASSERT_TRUE(sink.Open(path.c_str(), false));
  std::string expected;
  std::string piece;
  for (std::size_t i = 0; expected.size() < (20u << 20); ++i) {
    const std::size_t size = i % 97 == 0 ? ByteSink::kBlockSize + i % 5000 : i % 41;
    piece.resize(size);
    for (std::size_t k = 0; k < size; ++k) piece[k] = static_cast<char>('a' + (i + k * 7) % 26);
    if (i % 2 == 0 || size > ByteSink::kBlockSize) {
      sink.Write(piece);
    } else {
      char* at = sink.Reserve(size + 16);  // more room than used, as a row writer reserves
      for (char c : piece) *at++ = c;
      sink.Commit(at);
    }
    expected += piece;
  }
  ASSERT_TRUE(sink.Finish()) << sink.Error();
  const std::string written = GetFile(path);
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

}  // namespace
