// ScanCsvRow: finds the next row of delimited text in a block of bytes and
// splits it into fields, by the usual rules of comma-separated values:
//
// - fields are divided by one separator byte; a row ends at a line feed,
//   which may be preceded by a carriage return (LF or CR LF line ends), or
//   at the end of the input, where a last carriage return is the row's line
//   end (a file whose last line ends in CR alone);
// - a field that starts with a double quote is quoted: it runs to the next
//   lone double quote, holds separators and line breaks as data, and writes a
//   double quote as two; the closing quote must be followed by a separator,
//   a line end or the end of the input;
// - in a field that does not start with a quote every byte is data, quotes
//   included, except the separator and the line end.
//
// The scan never copies and never allocates beyond the row's field list,
// which it keeps to mostFields: a row with more is refused as soon as its
// next field begins, however long the row. It finds separators, quotes and
// line feeds a 64-byte window at a time (CsvFieldSearch.h), not byte by byte,
// and takes the common row whole windows at a time (CsvQuickScan.h).
// When the bytes end inside a row and more may follow, it asks for more
// (kNeedMore) and the caller scans the same row again from its start with
// more bytes.
#ifndef ICD_FORMATS_CSV_CSVSCANNER_H
#define ICD_FORMATS_CSV_CSVSCANNER_H

#include <cstddef>

#include "formats/csv/CsvRow.h"
#include "platform/InputLimits.h"

enum class CsvScan {
  kRow,             // row holds the next row
  kEnd,             // no bytes are left: the input has no more rows
  kNeedMore,        // the row goes on past the bytes given
  kUnclosedQuote,   // a quoted field reaches the end of the input (errorOffset: its opening quote)
  kTextAfterQuote,  // a closing quote is followed by something other than a separator or line end
                    // (errorOffset: that byte)
  kTooManyFields,   // the row has more than mostFields fields (errorOffset: the first one too many)
};

// Scans [begin, end). endOfInput says that no bytes follow end. On kRow the
// row's bytes start at begin. On an error, errorOffset is counted from begin.
CsvScan ScanCsvRow(const char* begin, const char* end, bool endOfInput, char separator, CsvRow& row,
                   std::size_t& errorOffset, std::size_t mostFields = limits::kMostCsvFields);

// The same, one field at a time by the rules above: what ScanCsvRow does with
// every row the quick scan declines, and what the quick scan must agree with.
CsvScan ScanCsvRowFieldByField(const char* begin, const char* end, bool endOfInput, char separator, CsvRow& row,
                               std::size_t& errorOffset, std::size_t mostFields = limits::kMostCsvFields);

#endif  // ICD_FORMATS_CSV_CSVSCANNER_H
