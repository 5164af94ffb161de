/*
 * Checks line reading and typed values on the stream interfaces. MemoryStream supplies the raw
 * Read and Write over a string, and the inherited ReadLine, ReadInt and similar calls are built on
 * those two. The line tests run the same bytes through a ZdIO file and a MemoryStream, so both
 * readers must give the same text, the same consumed counts and the same errors. The typed test
 * writes one value of each kind, checks the byte layout, then reads everything back in the same
 * order.
 */
#include "ZdStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "ZdException.h"
#include "ZdIO.h"

namespace {

// A stream over bytes in memory: it reads lines one byte at a time through
// the interface's own line reader.
class MemoryStream : public ZdStreamInterface {
 public:
  explicit MemoryStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}
  void GetStreamName(ZdString& name) const override { name = "memory"; }
  int32_t Read(void* buffer, int32_t count, bool must_read_all) override {
    // Takes the smaller of the request and what is left, so at the end of the data n is 0. With
    // must_read_all a short read still copies and consumes those bytes before it raises.
    int32_t n = std::min<int32_t>(count, static_cast<int32_t>(bytes_.size() - at_));
    std::memcpy(buffer, bytes_.data() + at_, static_cast<size_t>(n));
    at_ += static_cast<size_t>(n);
    if (n < count && must_read_all) ThrowZdException("short read", "Memory");
    return n;
  }
  void Write(const void* buffer, int32_t count) override { bytes_.append(static_cast<const char*>(buffer), count); }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  // Position of the next byte to read. Write appends without moving it.
  size_t at_ = 0;
};

struct Line {
  std::string text;
  int32_t consumed;
};

// Every line of `bytes` through the ZdString form of ReadLine, on a file and
// on the byte-wise reader, which must agree.
std::vector<std::vector<Line>> ReadAllLines(const std::string& bytes) {
  // Declared before the file, so the file object is destroyed first.
  TempFolder folder;
  std::string name = (folder / "lines.txt");
  PutFile(name, bytes);
  ZdIO file(name.c_str(), 0x301);
  MemoryStream memory(bytes);
  std::vector<std::vector<Line>> results;
  for (ZdInputStreamInterface* stream : {static_cast<ZdInputStreamInterface*>(&file),
                                         static_cast<ZdInputStreamInterface*>(&memory)}) {
    std::vector<Line> lines;
    ZdString line;
    // The count includes the line-end bytes, so an empty line still returns 1 or 2 and only the
    // end of the input returns 0. Testing the text for emptiness instead would stop at the first
    // blank line.
    for (int32_t consumed; (consumed = stream->ReadLine(line)) > 0;) lines.push_back({line.GetCString(), consumed});
    // The call that returns 0 must also clear the text left from the last line.
    EXPECT_TRUE(line.GetIsEmpty());
    results.push_back(lines);
  }
  return results;
}

TEST(ReadLine, EveryLineEndShape) {
  struct Case {
    std::string bytes;
    std::vector<Line> lines;
  };
  const std::string long_line(3000, 'L');
  // The second line here covers offsets 7991 to 8020, and split_crlf puts its '\r' at offset 7999
  // and its '\n' at 8000, so both cross offset 8000. The 1023 and 1022 character lines end at byte
  // 1024 with '\n' and "\r\n" respectively. Changing these lengths moves the line ends off those
  // boundaries.
  const std::string straddling = std::string(7990, 's') + "\n" + std::string(30, 't') + "\n";
  const std::string split_crlf = std::string(7999, 'c') + "\r\nnext";
  const std::string exact_piece(1023, 'p');
  const Case cases[] = {
      {"ab\r\nc", {{"ab", 4}, {"c", 1}}},
      {"a\n\nb\n", {{"a", 2}, {"", 1}, {"b", 2}}},
      {"\r\n\r\n", {{"", 2}, {"", 2}}},
      {"", {}},
      {"x", {{"x", 1}}},
      {long_line + "\r\nend", {{long_line, 3002}, {"end", 3}}},
      {straddling, {{std::string(7990, 's'), 7991}, {std::string(30, 't'), 31}}},
      {split_crlf, {{std::string(7999, 'c'), 8001}, {"next", 4}}},
      {exact_piece + "\n" + exact_piece, {{exact_piece, 1024}, {exact_piece, 1023}}},
      {std::string(1022, 'q') + "\r\n", {{std::string(1022, 'q'), 1024}}},
  };
  for (const Case& c : cases) {
    for (const std::vector<Line>& lines : ReadAllLines(c.bytes)) {
      ASSERT_EQ(lines.size(), c.lines.size()) << c.bytes.substr(0, 20);
      for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, c.lines[i].text) << i;
        EXPECT_EQ(lines[i].consumed, c.lines[i].consumed) << i;
      }
    }
  }
}

TEST(ReadLine, LoneCarriageReturnRaises) {
  // One '\r' is followed by an ordinary character and the other by the end of the input; both must
  // raise rather than count as a line end.
  for (const char* bytes : {"\rx", "ab\r"}) {
    TempFolder folder;
    std::string name = (folder / "cr.txt");
    PutFile(name, bytes);
    ZdIO file(name.c_str(), 0x301);
    MemoryStream memory(bytes);
    for (ZdInputStreamInterface* stream : {static_cast<ZdInputStreamInterface*>(&file),
                                           static_cast<ZdInputStreamInterface*>(&memory)}) {
      ZdString line;
      try {
        stream->ReadLine(line);
        ADD_FAILURE() << bytes;
      } catch (ZdException& error) {
        EXPECT_STREQ(error.GetMessage(), "Return character not followed by newline; unknown end of line type");
        EXPECT_STREQ(error.GetModule(), "ZdInputStreamInterface");
        // Two ReadLine levels appear in the path, joined by CR LF. The comparison is exact, down
        // to the different capitals in the second class name.
        EXPECT_STREQ(error.GetCallPath(), "ReadLine() of ZdInputStreamInterface\r\nReadLine() of ZDInputStreamInterface");
      }
    }
  }
}

TEST(ReadLine, BufferFormReturnsPiecesOfSizeMinusOne) {
  MemoryStream memory("abcdefg\nh");
  char buffer[5];
  struct Step {
    const char* text;
    int32_t consumed;
  };
  // Five bytes hold four characters and a terminator. "abcd" consumes 4 with no line end reached,
  // while "efg" also consumes 4 because the newline is counted but not stored. A count above the
  // text length thus shows that the line is complete.
  for (Step step : {Step{"abcd", 4}, Step{"efg", 4}, Step{"h", 1}, Step{"", 0}}) {
    EXPECT_EQ(memory.ReadLine(buffer, sizeof buffer), step.consumed);
    EXPECT_STREQ(buffer, step.text);
  }
  EXPECT_EQ(memory.ReadLine(buffer, 0), 0);
}

TEST(Streams, TypedValuesRoundTripAsLittleEndianBytes) {
  MemoryStream stream;
  stream.WriteBool(true);
  stream.WriteShort(-2);
  stream.WriteUnsignedShort(65000);
  stream.WriteInt(-100000);
  stream.WriteLong(123456789);
  stream.WriteUnsignedLong(4000000000u);
  stream.WriteDouble(2.5);
  stream.WriteCString("hi");
  stream.WriteCString(nullptr);
  stream.WriteZdHeader(7, 3);
  stream.WriteLine("line");
  // The bool takes one byte, -2 becomes FE FF, and 65000, which is 0xFDE8, becomes E8 FD with the
  // low byte first.
  EXPECT_EQ(stream.Bytes().substr(0, 5), std::string("\x01\xFE\xFF\xE8\xFD", 5));
  // The terms follow the order of the writes: "hi" takes 7 bytes, the null string 4, the header 6,
  // and "line" 4 plus CR LF.
  EXPECT_EQ(stream.Bytes().size(), 1u + 2 + 2 + 4 + 4 + 4 + 8 + 7 + 4 + 6 + 6);
  EXPECT_EQ(stream.Bytes().substr(stream.Bytes().size() - 6), "line\r\n");

  MemoryStream in(stream.Bytes());
  EXPECT_TRUE(in.ReadBool());
  EXPECT_EQ(in.ReadShort(), -2);
  // ReadShort returns a signed value, so the cast is needed to get 65000 back; 4000000000 below
  // needs the same.
  EXPECT_EQ(static_cast<unsigned short>(in.ReadShort()), 65000);
  EXPECT_EQ(in.ReadInt(), -100000);
  EXPECT_EQ(in.ReadLong(), 123456789);
  EXPECT_EQ(static_cast<uint32_t>(in.ReadLong()), 4000000000u);
  EXPECT_EQ(in.ReadDouble(), 2.5);
  // Starts as null because ReadCString manages the block behind the pointer across both calls; the
  // caller frees it once at the end. The string written as null comes back empty.
  char* text = nullptr;
  EXPECT_STREQ(in.ReadCString(&text), "hi");
  EXPECT_STREQ(in.ReadCString(&text), "");
  delete[] text;
  EXPECT_EQ(in.ReadZdHeader(7), 3);
  ZdString line;
  EXPECT_EQ(in.ReadLine(line), 6);
  EXPECT_TRUE(line == "line");

  // The first field holds 8 where 7 is asked for. The length is given because the bytes contain
  // NULs.
  MemoryStream header(std::string("\x08\x00\x00\x00\x01\x00", 6));
  try {
    header.ReadZdHeader(7);
    FAIL();
  } catch (ZdException& error) {
    EXPECT_STREQ(error.GetMessage(), "Invalid header found");
    EXPECT_STREQ(error.GetCallPath(), "ReadZdHeader() of ZdInputStreamInterface");
  }
  // One byte is too few for an int, so MemoryStream raises its short read and ReadInt adds its own
  // name to the call path.
  MemoryStream short_stream("\x01");
  try {
    short_stream.ReadInt();
    FAIL();
  } catch (ZdException& error) {
    EXPECT_STREQ(error.GetCallPath(), "ReadInt() of ZdInputStreamInterface");
  }
}

}  // namespace
