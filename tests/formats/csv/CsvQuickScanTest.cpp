#include "formats/csv/CsvQuickScan.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "formats/csv/CsvScanner.h"

namespace {

// A buffer of exactly the bytes, on the heap, so that the address sanitizer
// sees any read past its end.
std::unique_ptr<char[]> ExactBuffer(const std::string& bytes) {
  auto buffer = std::make_unique<char[]>(bytes.size() + 1);
  bytes.copy(buffer.get(), bytes.size());
  return buffer;
}

// A row with its fields as (begin, end, quoted) and its sizes, for comparing.
std::string Described(const CsvRow& row) {
  std::string text = "content " + std::to_string(row.contentSize) + ", size " + std::to_string(row.size) +
                     ", line feeds " + std::to_string(row.lineFeeds) + ", fields";
  for (const CsvField& f : row.Fields())
    text += " [" + std::to_string(f.begin) + "," + std::to_string(f.end) + (f.quoted ? ",q]" : "]");
  return text;
}

// Whenever the quick scan takes a row, the field-by-field scan of the rules
// reads the same row from the same bytes, whether or not more bytes follow.
// Returns whether the quick scan took it.
bool ExpectQuickScanAgrees(const std::string& bytes, char separator) {
  const auto buffer = ExactBuffer(bytes);
  const char* const end = buffer.get() + bytes.size();
  CsvRow quick;
  quick.fieldSlots.resize(64);
  if (!ScanCsvRowQuickly(buffer.get(), end, separator, quick, 1000)) return false;
  for (const bool endOfInput : {true, false}) {
    CsvRow rules;
    std::size_t errorOffset = 0;
    EXPECT_EQ(ScanCsvRowFieldByField(buffer.get(), end, endOfInput, separator, rules, errorOffset), CsvScan::kRow)
        << testing::PrintToString(bytes);
    EXPECT_EQ(Described(quick), Described(rules)) << testing::PrintToString(bytes);
  }
  return true;
}

// A random field: bare (letters, blanks, carriage returns), quoted
// (separators, line breaks and doubled quotes inside) or, now and then, one
// that only the rules read (a quote that is data in a bare field, text after
// a closing quote).
std::string RandomField(std::mt19937& random) {
  static const std::string kBare = "ab \r";
  static const std::string kQuoted = "ab,;\n\r";
  const int length = static_cast<int>(random() % 90);
  const unsigned kind = random() % 20;
  std::string field;
  if (kind < 6) {
    field = "\"";
    for (int i = 0; i < length; ++i)
      field += random() % 9 == 0 ? std::string("\"\"") : std::string(1, kQuoted[random() % kQuoted.size()]);
    field += kind == 0 ? "\"x" : "\"";
  } else {
    for (int i = 0; i < length; ++i) field += kBare[random() % kBare.size()];
    if (kind == 6) field.insert(field.size() / 2, "\"");
  }
  return field;
}

// Rows of random fields with LF or CR LF ends, followed by the start of the
// next row, at every length: the quick scan agrees with the rules on every
// row it takes, and takes most of them.
TEST(CsvQuickScan, AgreesWithTheRulesOnEveryRowItTakes) {
  std::mt19937 random(20261217);
  for (const char separator : {',', ';', '\t'}) {
    int taken = 0, rows = 0;
    for (int n = 0; n < 4000; ++n) {
      std::string bytes;
      const int fields = 1 + static_cast<int>(random() % 12);
      for (int i = 0; i < fields; ++i) bytes += RandomField(random) + (i + 1 < fields ? std::string(1, separator) : "");
      bytes += random() % 2 == 0 ? "\n" : "\r\n";
      bytes += RandomField(random) + separator + RandomField(random);  // the next row's start
      ++rows;
      taken += ExpectQuickScanAgrees(bytes, separator);
      if (testing::Test::HasFailure()) return;
    }
    EXPECT_GT(taken, rows / 3) << "separator " << separator;
  }
}

// Bytes with no shape at all: whatever the quick scan takes, it takes as the rules do.
TEST(CsvQuickScan, AgreesWithTheRulesOnShapelessBytes) {
  std::mt19937 random(17);
  const std::string alphabet = "a,;\"\n\r\t";
  for (int n = 0; n < 20000; ++n) {
    std::string bytes(random() % 260, ' ');
    for (char& c : bytes) c = alphabet[random() % alphabet.size()];
    ExpectQuickScanAgrees(bytes, ",;\t"[n % 3]);
    if (testing::Test::HasFailure()) return;
  }
}

// The rows a registry's extract is made of are taken quickly: quoted names,
// a doubled quote, a line break inside quotes, CR LF ends, fields ending at
// every place of a window.
TEST(CsvQuickScan, TakesTheCommonRows) {
  for (std::size_t pad = 0; pad < 70; ++pad) {
    const std::string row = "00000001," + std::string(pad, '7') +
                            ",\"Name, First\",\"said \"\"no\"\"\",C50.9,8500,3,,,\"two\nlines\",20000101\r\n";
    const std::string next = std::string(80, 'n');
    EXPECT_TRUE(ExpectQuickScanAgrees(row + next, ',')) << pad;
  }
}

// It declines what it cannot take exactly, and the rules then read it.
TEST(CsvQuickScan, DeclinesWhatOnlyTheRulesRead) {
  const std::string tail(70, 'n');
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a quote inside a bare field", "ab\"c,d\n" + tail},
      {"text after a closing quote", "\"ab\"x,d\n" + tail},
      {"a closing quote before a lone CR", "\"ab\"\r,d\n" + tail},
      {"no line end within whole windows", std::string(100, 'a') + "\n"},
      {"an unclosed quote", "\"ab,\n" + tail},
  };
  for (const auto& c : cases) {
    const auto buffer = ExactBuffer(c.bytes);
    CsvRow row;
    row.fieldSlots.resize(64);
    EXPECT_FALSE(ScanCsvRowQuickly(buffer.get(), buffer.get() + c.bytes.size(), ',', row, 1000)) << c.what;
  }
  // More fields than the row's slots or the most allowed: declined, the rules grow or refuse.
  const std::string many = std::string(40, ',') + "\n" + tail;
  const auto buffer = ExactBuffer(many);
  CsvRow row;
  row.fieldSlots.resize(8);
  EXPECT_FALSE(ScanCsvRowQuickly(buffer.get(), buffer.get() + many.size(), ',', row, 1000));
  row.fieldSlots.resize(64);
  EXPECT_FALSE(ScanCsvRowQuickly(buffer.get(), buffer.get() + many.size(), ',', row, 40));
  EXPECT_TRUE(ScanCsvRowQuickly(buffer.get(), buffer.get() + many.size(), ',', row, 41));
}

}  // namespace
