#include "formats/csv/CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/TempFolder.h"
#include "formats/csv/CsvError.h"
#include "formats/csv/CsvText.h"

namespace {

// A row as the test sees it: the line it starts on, its field values and its line end.
struct ReadRow {
  std::int64_t line;
  std::vector<std::string> values;
  std::string lineEnd;
  bool operator==(const ReadRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReadRow& row) {
  out << "line " << row.line << ":";
  for (const std::string& value : row.values) out << " [" << value << "]";
  return out << " end[" << (row.lineEnd == "\r\n" ? "CRLF" : row.lineEnd == "\n" ? "LF" : "") << "]";
}

std::vector<ReadRow> ReadAll(const std::string& path, char separator, std::size_t blockSize) {
  CsvReader reader(blockSize);
  EXPECT_TRUE(reader.Open(path.c_str())) << reader.Error();
  reader.SetSeparator(separator);
  std::vector<ReadRow> rows;
  CsvRow row;
  std::string scratch;
  while (reader.Next(row)) {
    ReadRow read{row.line, {}, std::string(row.LineEnd())};
    for (std::size_t i = 0; i < row.FieldCount(); ++i)
      read.values.emplace_back(FieldValue(row.Raw(i), row.Field(i).quoted, scratch));
    // The fields and line end are the row's bytes in order, nothing left out.
    std::string joined;
    for (std::size_t i = 0; i < row.FieldCount(); ++i) joined += std::string(row.Raw(i)) + (i + 1 < row.FieldCount() ? std::string(1, separator) : "");
    EXPECT_EQ(joined, row.Content());
    rows.push_back(read);
  }
  return rows;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  char separator;
  std::vector<ReadRow> rows;
};

// Every case is read with a block of 16 bytes too, so rows, quoted fields
// and CR LF pairs are cut across refills at every possible place in some case.
TEST(CsvReader, SplitsRowsAndFieldsWithTheQuotingRules) {
  const std::vector<SplitCase> cases = {
      {"comma, LF", "a,b,c\n1,2,3\n", ',', {{1, {"a", "b", "c"}, "\n"}, {2, {"1", "2", "3"}, "\n"}}},
      {"semicolon, CR LF", "a;b\r\n1;2\r\n", ';', {{1, {"a", "b"}, "\r\n"}, {2, {"1", "2"}, "\r\n"}}},
      {"tab, no final line end", "a\tb\n1\t2", '\t', {{1, {"a", "b"}, "\n"}, {2, {"1", "2"}, ""}}},
      {"separator, quote and line breaks inside quotes",
       "x,y\n\"a,b\",\"say \"\"hi\"\"\"\n\"two\nlines\",\"cr\r\nlf\"\nnext,row\n",
       ',',
       {{1, {"x", "y"}, "\n"},
        {2, {"a,b", "say \"hi\""}, "\n"},
        {3, {"two\nlines", "cr\r\nlf"}, "\n"},
        {6, {"next", "row"}, "\n"}}},
      {"empty fields and an empty line", ",\n\n\"\",x,\n", ',', {{1, {"", ""}, "\n"}, {2, {""}, "\n"}, {3, {"", "x", ""}, "\n"}}},
      {"quote inside a bare field is data", "ab\"c,d\n", ',', {{1, {"ab\"c", "d"}, "\n"}}},
      {"a carriage return not before a line feed is data", "a\rb,c\r\n", ',', {{1, {"a\rb", "c"}, "\r\n"}}},
      {"quoted last field at the end of the input", "a,\"b\"", ',', {{1, {"a", "b"}, ""}}},
      {"quoted field then CR LF", "\"a\"\r\n\"b\"\r\n", ',', {{1, {"a"}, "\r\n"}, {2, {"b"}, "\r\n"}}},
      {"other separators are data", "a;b,c\n", ',', {{1, {"a;b", "c"}, "\n"}}},
      {"a carriage return that ends the input ends the last row", "a,b\n1,2\r", ',',
       {{1, {"a", "b"}, "\n"}, {2, {"1", "2"}, "\r"}}},
      {"the same after a quoted field, and after an empty line", "\"a\",\"b\"\r\n\r", ',',
       {{1, {"a", "b"}, "\r\n"}, {2, {""}, "\r"}}},
  };
  TempFolder folder;
  for (const SplitCase& c : cases) {
    PutFile(folder / "in.csv", c.bytes);
    for (std::size_t block : {std::size_t{16}, CsvReader::kDefaultBlockSize})
      EXPECT_EQ(ReadAll(folder / "in.csv", c.separator, block), c.rows) << c.name << ", block " << block;
  }
}

TEST(CsvReader, GrowsItsBufferForARowLongerThanABlock) {
  TempFolder folder;
  const std::string longValue(1000, 'x');
  PutFile(folder / "in.csv", "a,\"" + longValue + "\"\nb,c\n");
  const std::vector<ReadRow> rows = ReadAll(folder / "in.csv", ',', 16);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].values[1], longValue);
  EXPECT_EQ(rows[1], (ReadRow{2, {"b", "c"}, "\n"}));
}

struct ErrorCase {
  const char* name;
  std::string bytes;
  std::int64_t line;
  const char* says;
};

// Errors name the line where the trouble is, counting line breaks inside
// earlier quoted fields, and nothing after them is read as rows.
TEST(CsvReader, RefusesBrokenQuotingNamingTheLine) {
  const std::vector<ErrorCase> cases = {
      {"quote never closed", "a,b\n1,2\n3,\"open\nand on\n", 3, "not closed"},
      {"text after a closing quote", "a,b\n\"x\ny\"z,1\n", 3, "followed by other text"},
      {"lone carriage return after a closing quote", "a,b\n\"x\"\r,1\n", 2, "followed by other text"},
      {"row longer than the limit", "a,b\n\"" + std::string(200, 'x'), 2, "longer than"},
  };
  TempFolder folder;
  for (const ErrorCase& c : cases) {
    PutFile(folder / "in.csv", c.bytes);
    CsvReader reader(16, 64);
    ASSERT_TRUE(reader.Open((folder / "in.csv").c_str()));
    CsvRow row;
    try {
      while (reader.Next(row)) {
      }
      ADD_FAILURE() << c.name << ": no error";
    } catch (const CsvError& error) {
      EXPECT_EQ(error.Line(), c.line) << c.name << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << c.name << ": " << error.what();
    }
  }
}

TEST(CsvReader, NotesAUtf8ByteOrderMarkAndRefusesUtf16) {
  TempFolder folder;
  PutFile(folder / "bom.csv", "\xEF\xBB\xBF" "a,b\n1,2\n");
  CsvReader reader;
  ASSERT_TRUE(reader.Open((folder / "bom.csv").c_str()));
  EXPECT_EQ(reader.Start(), "a,b\n1,2\n");
  EXPECT_TRUE(reader.HasByteOrderMark());
  CsvRow row;
  ASSERT_TRUE(reader.Next(row));
  EXPECT_EQ(row.Raw(0), "a");

  for (const char* mark : {"\xFF\xFE", "\xFE\xFF"}) {
    PutFile(folder / "utf16.csv", std::string(mark) + std::string("a\0,\0b\0", 6));
    ASSERT_TRUE(reader.Open((folder / "utf16.csv").c_str()));
    EXPECT_THROW(reader.Next(row), CsvError);
  }
}

TEST(CsvReader, OpenFailsForAMissingFileAndAFolder) {
  TempFolder folder;
  CsvReader reader;
  EXPECT_FALSE(reader.Open((folder / "missing.csv").c_str()));
  EXPECT_FALSE(reader.Error().empty());
  EXPECT_FALSE(reader.Open(folder.Path().string().c_str()));
  EXPECT_FALSE(reader.Error().empty());
}

}  // namespace
