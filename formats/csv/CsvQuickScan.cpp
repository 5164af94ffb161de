#include "formats/csv/CsvQuickScan.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "formats/csv/CsvFieldSearch.h"

namespace {

// Bit i set when bits 0 to i of quotes hold an odd number of quotes: the
// bytes from an opening quote up to, not with, its closing quote.
inline std::uint64_t QuoteParity(std::uint64_t quotes) {
  for (int shift = 1; shift < 64; shift *= 2) quotes ^= quotes << shift;
  return quotes;
}

// The bits 0 to at of a window.
inline std::uint64_t UpTo(int at) { return at == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << at) - 1; }

}  // namespace

bool ScanCsvRowQuickly(const char* begin, const char* end, char separator, CsvRow& row, std::size_t mostFields) {
  CsvField* const first = row.fieldSlots.data();
  CsvField* const limit = first + std::min(row.fieldSlots.size(), mostFields);
  CsvField* out = first;
  std::size_t fieldBegin = 0;
  // Carried from one window to the next, each in bit 0 (inside: every bit).
  std::uint64_t inside = 0;      // the last byte was inside quotes
  std::uint64_t fieldStart = 1;  // the next byte starts a field
  std::uint64_t afterClose = 0;  // the next byte follows a closing quote
  std::int64_t quotedLineFeeds = 0;
  for (const char* w = begin; end - w >= static_cast<std::ptrdiff_t>(kCsvSearchWindow); w += kCsvSearchWindow) {
    const CsvWindowMasks masks = WindowMasks(w, separator);
    std::uint64_t ends = masks.ends;
    std::uint64_t feedsInside = 0;
    if ((masks.quotes | inside | afterClose) != 0) {  // quotes here, or one just before
      const std::uint64_t quoted = QuoteParity(masks.quotes) ^ inside;
      const std::uint64_t opening = masks.quotes & quoted, closing = masks.quotes & ~quoted;
      ends &= ~quoted;
      const std::uint64_t starts = (ends << 1) | fieldStart;
      const std::uint64_t followers = (closing << 1) | afterClose;
      // An opening quote starts a field or doubles the quote before it.
      if ((opening & ~(starts | followers)) != 0) return false;
      // After a closing quote: a field end, the quote's double, or CR LF.
      for (std::uint64_t rest = followers & ~(ends | opening); rest != 0; rest &= rest - 1) {
        const int at = std::countr_zero(rest);
        if (w[at] != '\r' || end - (w + at) < 2 || w[at + 1] != '\n') return false;
      }
      inside = static_cast<std::uint64_t>(static_cast<std::int64_t>(quoted) >> 63);
      afterClose = closing >> 63;
      feedsInside = masks.lineFeeds & quoted;
    } else {
      afterClose = 0;
    }
    fieldStart = ends >> 63;
    for (; ends != 0; ends &= ends - 1) {
      const int at = std::countr_zero(ends);
      if (out == limit) return false;
      CsvField& field = *out++;
      field.begin = fieldBegin;
      field.end = static_cast<std::size_t>(w - begin) + static_cast<std::size_t>(at);
      field.quoted = begin[fieldBegin] == '"';
      fieldBegin = field.end + 1;
      if (w[at] != '\n') continue;
      // The row ends at this line feed; a carriage return before it is the line end's.
      const std::size_t lineFeed = field.end;
      if (field.end > field.begin && begin[field.end - 1] == '\r') --field.end;
      if ((feedsInside &= UpTo(at)) != 0) quotedLineFeeds += std::popcount(feedsInside);
      row.bytes = begin;
      row.fieldCount = static_cast<std::size_t>(out - first);
      row.contentSize = field.end;
      row.size = lineFeed + 1;
      row.lineFeeds = quotedLineFeeds + 1;
      return true;
    }
    if (feedsInside != 0) quotedLineFeeds += std::popcount(feedsInside);
  }
  return false;
}
