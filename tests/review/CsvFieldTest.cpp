// CSV fields: quoting only where a field needs it, UTF-8 always, and reading
// a row back into the same fields.
#include "review/CsvField.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvField, QuotesOnlyWhatNeedsItAndAlwaysWritesUtf8) {
  struct Case {
    std::string value, field;
  } cases[] = {
      {"00012345", "00012345"},
      {"", ""},
      {"  7 ", "  7 "},                               // blanks stand as they are
      {"12,5", "\"12,5\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"a\nb", "\"a\nb\""},                           // a line feed inside a record is data
      {"a\rb", "\"a\rb\""},
      {"M\xC3\xBCller", "M\xC3\xBCller"},            // UTF-8 passes unchanged
      {"M\xFCller", "M\xC3\xBCller"},                // a Latin-1 byte becomes its UTF-8 form
      {"\xC3", "\xC3\x83"},                          // a lead byte with nothing after it
      {"\xE0\x80\x80", "\xC3\xA0\xC2\x80\xC2\x80"},  // an overlong form is not UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},  // nor is a surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},      // four-byte sequences are
      {"\"\xFC,", "\"\"\"\xC3\xBC,\""},
  };
  for (const Case& c : cases) {
    std::string row = "x,";
    AppendCsvField(row, c.value);
    EXPECT_EQ(row, "x," + c.field) << c.value;
  }
}

TEST(CsvField, RowsSplitBackIntoTheirFields) {
  const std::vector<std::string> values = {"1", "", "a,b", "q\"uote", "line\r\nbreak", " padded ", "\"\""};
  std::string row;
  for (const std::string& value : values) {
    if (&value != &values.front()) row += ',';
    AppendCsvField(row, value);
  }
  std::vector<std::string> fields;
  SplitCsvRow(row, fields);
  EXPECT_EQ(fields, values);

  SplitCsvRow("", fields);
  EXPECT_EQ(fields, std::vector<std::string>{""});
  SplitCsvRow("a,\"b\"c,", fields);  // text after a closing quote is kept
  EXPECT_EQ(fields, (std::vector<std::string>{"a", "bc", ""}));
}

}  // namespace
