#include "formats/csv/CsvScanner.h"

#include <cstdint>

#include "formats/csv/CsvFieldSearch.h"
#include "formats/csv/CsvQuickScan.h"

namespace {

constexpr char kQuote = '"';
constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

// The closing quote of a quoted field whose content starts at p (just after
// its opening quote): the first double quote not doubled, counting the line
// feeds before it. Null when the bytes end first. A quote that is the very
// last byte is returned as it is: only the caller knows whether more bytes
// follow that could double it.
inline const char* ClosingQuote(CsvFieldSearch& search, const char* p, const char* end, std::int64_t& lineFeeds) {
  for (;;) {
    const char* quote = search.NextQuote(p, lineFeeds);
    if (quote == nullptr || quote + 1 == end) return quote;
    if (quote[1] != kQuote) return quote;
    p = quote + 2;
  }
}

}  // namespace

CsvScan ScanCsvRow(const char* begin, const char* end, bool endOfInput, char separator, CsvRow& row,
                   std::size_t& errorOffset, std::size_t mostFields) {
  if (ScanCsvRowQuickly(begin, end, separator, row, mostFields)) return CsvScan::kRow;
  return ScanCsvRowFieldByField(begin, end, endOfInput, separator, row, errorOffset, mostFields);
}

CsvScan ScanCsvRowFieldByField(const char* begin, const char* end, bool endOfInput, char separator, CsvRow& row,
                               std::size_t& errorOffset, std::size_t mostFields) {
  if (begin == end) return endOfInput ? CsvScan::kEnd : CsvScan::kNeedMore;
  row.bytes = begin;
  row.fieldCount = 0;
  row.lineFeeds = 0;
  // Counted in locals: the fields are stored as the scan goes, and a count
  // kept in the row would be read back from memory after every store.
  std::size_t fields = 0;
  std::int64_t lineFeeds = 0;
  const char* p = begin;
  CsvFieldSearch search(end, separator);
  for (;;) {
    CsvField field;
    field.begin = static_cast<std::size_t>(p - begin);
    if (fields == mostFields) {
      errorOffset = field.begin;
      return CsvScan::kTooManyFields;
    }
    if (p != end && *p == kQuote) {
      const char* quote = ClosingQuote(search, p + 1, end, lineFeeds);
      if (quote == nullptr || (quote + 1 == end && !endOfInput)) {
        if (!endOfInput) return CsvScan::kNeedMore;
        errorOffset = field.begin;
        return CsvScan::kUnclosedQuote;
      }
      field.quoted = true;
      p = quote + 1;
      field.end = static_cast<std::size_t>(p - begin);
      // After the closing quote: a separator, a line end or the end of the input.
      if (p != end && *p != separator && *p != kLineFeed) {
        if (*p != kCarriageReturn) {
          errorOffset = static_cast<std::size_t>(p - begin);
          return CsvScan::kTextAfterQuote;
        }
        if (p + 1 == end && !endOfInput) return CsvScan::kNeedMore;
        if (p + 1 != end && p[1] != kLineFeed) {
          errorOffset = static_cast<std::size_t>(p - begin);
          return CsvScan::kTextAfterQuote;
        }
      }
    } else {
      p = search.Next(p);
      if (p == end && !endOfInput) return CsvScan::kNeedMore;
      field.end = static_cast<std::size_t>(p - begin);
      // A carriage return just before the line feed, or the input's very
      // last byte, belongs to the line end.
      if ((p == end || *p == kLineFeed) && field.end > field.begin && p[-1] == kCarriageReturn) --field.end;
    }
    CsvField* slot = fields < row.fieldSlots.size() ? &row.fieldSlots[fields] : row.GrowFieldSlots(fields, mostFields);
    *slot = field;
    ++fields;
    if (p != end && *p == separator) {
      ++p;
      continue;
    }
    // The row ends here: at a line end (CR LF or LF, or a CR that ends the
    // input) or at the end of the input.
    row.contentSize = field.end;
    if (p != end && *p == kCarriageReturn) ++p;
    if (p != end) {
      ++p;  // the line feed
      ++lineFeeds;
    }
    row.fieldCount = fields;
    row.lineFeeds = lineFeeds;
    row.size = static_cast<std::size_t>(p - begin);
    return CsvScan::kRow;
  }
}
