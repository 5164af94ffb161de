#include "formats/csv/CsvFieldSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "formats/csv/CsvScanner.h"

namespace {

// Bytes that a wrong comparison could take for a field end: each separator
// and the line feed with their high bit set (a signed/unsigned mix-up), their
// neighbours, the carriage return and the quote (not field ends here).
const std::vector<char> kLookAlikes = {
    '\r', '"', ' ', '\x0b', '\x09', '\x2b', '\x2d', '\x3a', '\x3c', static_cast<char>(0x8a),
    static_cast<char>(0xac), static_cast<char>(0xbb), static_cast<char>(0x89), static_cast<char>(0xff), '\0'};
const char kSeparators[] = {',', ';', '\t'};

// A buffer of exactly `size` bytes on the heap, so that the address
// sanitizer sees any read past its end.
std::unique_ptr<char[]> ExactBuffer(const std::string& bytes) {
  auto buffer = std::make_unique<char[]>(bytes.size() + (bytes.empty() ? 1 : 0));
  bytes.copy(buffer.get(), bytes.size());
  return buffer;
}

const char* NaiveNext(const char* p, const char* end, char separator) {
  while (p != end && *p != separator && *p != '\n') ++p;
  return p;
}

// The vectorised window and its plain twin agree on every byte at every
// position of a window, and on windows full of look-alikes.
TEST(CsvFieldSearch, WindowMasksMatchTheirScalarTwinAtEveryPosition) {
  for (const char separator : kSeparators) {
    for (const char filler : kLookAlikes) {
      if (filler == separator) continue;  // the tab is a look-alike of the other separators
      const std::string window(kCsvSearchWindow, filler);
      const CsvWindowMasks none = filler == '"' ? CsvWindowMasks{0, ~std::uint64_t{0}, 0} : CsvWindowMasks{};
      EXPECT_EQ(WindowMasksScalar(window.data(), window.size(), separator), none) << int(filler);
      EXPECT_EQ(WindowMasks(window.data(), separator), none) << int(filler);
      for (const char shaping : {separator, '\n', '"'})
        for (std::size_t at = 0; at < kCsvSearchWindow; ++at) {
          std::string marked = window;
          marked[at] = shaping;
          const std::uint64_t bit = std::uint64_t{1} << at;
          CsvWindowMasks expected = none;
          expected.quotes &= ~bit;  // the filler byte replaced
          if (shaping != '"') expected.ends |= bit;
          if (shaping == '"') expected.quotes |= bit;
          if (shaping == '\n') expected.lineFeeds |= bit;
          EXPECT_EQ(WindowMasksScalar(marked.data(), marked.size(), separator), expected) << at;
          EXPECT_EQ(WindowMasks(marked.data(), separator), expected)
              << "byte " << int(shaping) << " among " << int(filler) << " at " << at;
        }
    }
    std::string every;
    for (std::size_t i = 0; i < kCsvSearchWindow; ++i) {
      const char mixed = "x\n\"\r"[i % 4];
      every += mixed == 'x' ? separator : mixed;
    }
    EXPECT_EQ(WindowMasks(every.data(), separator), WindowMasksScalar(every.data(), every.size(), separator));
  }
}

// Next finds the same end as a byte-by-byte search from every start, for a
// field end at every place in buffers that end on, just before and just after
// a window's edge; it never reads past the end of the buffer.
TEST(CsvFieldSearch, NextFindsTheFirstFieldEndAcrossWindowEdges) {
  for (const std::size_t size : {0, 1, 2, 63, 64, 65, 127, 128, 129, 200}) {
    for (std::size_t at = 0; at <= size; ++at) {  // at == size: no field end at all
      std::string bytes(size, 'x');
      if (at < size) bytes[at] = ',';
      const auto buffer = ExactBuffer(bytes);
      const char* const end = buffer.get() + size;
      for (std::size_t start = 0; start <= size; ++start) {
        CsvFieldSearch search(end, ',');
        ASSERT_EQ(search.Next(buffer.get() + start), NaiveNext(buffer.get() + start, end, ','))
            << "size " << size << ", end at " << at << ", from " << start;
      }
    }
  }
}

// NextQuote finds the same quote as a byte-by-byte search from every start
// and counts the line feeds before it, across window edges.
TEST(CsvFieldSearch, NextQuoteCountsTheLineFeedsBeforeIt) {
  for (const std::size_t size : {0, 1, 63, 64, 65, 127, 128, 129, 200}) {
    for (std::size_t at = 0; at <= size; ++at) {  // at == size: no quote at all
      std::string bytes(size, 'x');
      for (std::size_t i = 5; i < size; i += 9) bytes[i] = '\n';
      if (at < size) bytes[at] = '"';
      const auto buffer = ExactBuffer(bytes);
      const char* const end = buffer.get() + size;
      for (std::size_t start = 0; start <= size; start += 3) {
        CsvFieldSearch search(end, ',');
        std::int64_t lineFeeds = 0;
        const char* found = search.NextQuote(buffer.get() + start, lineFeeds);
        const std::size_t quote = bytes.find('"', start);
        ASSERT_EQ(found, quote == std::string::npos ? nullptr : buffer.get() + quote)
            << "size " << size << ", quote at " << at << ", from " << start;
        const std::size_t stop = quote == std::string::npos ? size : quote;
        ASSERT_EQ(lineFeeds, std::count(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(start, stop)),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(stop), '\n'))
            << "size " << size << ", quote at " << at << ", from " << start;
      }
    }
  }
}

// A run of searches, each starting past the last end found, as a row's scan
// makes them, and ones that skip ahead over several windows (past a quoted
// field).
TEST(CsvFieldSearch, SuccessiveSearchesReuseAndLeaveTheirWindow) {
  std::string bytes;
  for (int i = 0; bytes.size() < 300; ++i) bytes += std::string(static_cast<std::size_t>(i % 7), 'a' + i % 26) + (i % 5 == 4 ? '\n' : ';');
  const auto buffer = ExactBuffer(bytes);
  const char* const end = buffer.get() + bytes.size();
  for (const std::size_t skip : {0, 1, 40, 64, 130}) {
    CsvFieldSearch search(end, ';');
    const char* p = buffer.get();
    while (p < end) {
      const char* found = search.Next(p);
      ASSERT_EQ(found, NaiveNext(p, end, ';')) << "offset " << (p - buffer.get()) << ", skip " << skip;
      p = found + 1;
      if (p < end && skip > 0 && (p - buffer.get()) % 3 == 0) p = std::min(end, p + skip);
    }
  }
}

// Whole rows: fields of every length from 0 to 70 (so that field ends fall
// at every place of a window), quoted fields between them that jump the scan
// past windows, split as a plain split of the same row.
TEST(CsvFieldSearch, RowsSplitAsAPlainSplitWhateverTheFieldLengths) {
  for (std::size_t first = 0; first <= 70; ++first) {
    std::vector<std::string> values;
    std::string row;
    for (std::size_t i = 0; i < 8; ++i) {
      std::string value = (i % 3 == 2) ? "\"q,\n" + std::string((first + i) % 80, 'q') + "\"" : std::string((first * (i + 1)) % 71, 'v');
      row += value + (i < 7 ? "," : "\r\n");
      values.push_back(value);
    }
    const auto buffer = ExactBuffer(row);
    CsvRow scanned;
    std::size_t errorOffset = 0;
    ASSERT_EQ(ScanCsvRow(buffer.get(), buffer.get() + row.size(), true, ',', scanned, errorOffset), CsvScan::kRow);
    ASSERT_EQ(scanned.FieldCount(), values.size()) << first;
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(scanned.Raw(i), values[i]) << "field " << i << ", first " << first;
    EXPECT_EQ(scanned.size, row.size());
    EXPECT_EQ(scanned.lineFeeds, std::count(row.begin(), row.end(), '\n'));
    // Cut anywhere before its end, the row asks for more bytes.
    for (std::size_t cut = 1; cut < row.size(); ++cut)
      ASSERT_EQ(ScanCsvRow(buffer.get(), buffer.get() + cut, false, ',', scanned, errorOffset), CsvScan::kNeedMore) << cut;
  }
}

}  // namespace
