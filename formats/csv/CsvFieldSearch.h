// CsvFieldSearch: finds where unquoted fields of delimited text end (the next
// separator or line feed) a window of 64 bytes at a time. Each window is
// compared whole (16 bytes per instruction where the processor offers
// vectors) into a mask of its field ends, and later searches inside the same
// window only read the mask, so a row of short fields costs about one
// comparison per 64 bytes instead of one test per byte.
//
// FieldEndsInWindow and FieldEndsScalar are twins: the same mask for the
// same bytes, the first vectorised, the second a plain loop that also serves
// the last bytes of a buffer (fewer than 64), so that no byte past the end is
// ever read.
#ifndef ICD_FORMATS_CSV_CSVFIELDSEARCH_H
#define ICD_FORMATS_CSV_CSVFIELDSEARCH_H

#include <cstddef>
#include <cstdint>

constexpr std::size_t kCsvSearchWindow = 64;

// Bit i set when p[i] is the separator or a line feed, for i < count
// (count at most kCsvSearchWindow).
std::uint64_t FieldEndsScalar(const char* p, std::size_t count, char separator);
// The same for exactly kCsvSearchWindow bytes.
std::uint64_t FieldEndsInWindow(const char* p, char separator);

// Searches one buffer [begin, end) forward: each call must start at or after
// where the last one started.
class CsvFieldSearch {
 public:
  CsvFieldSearch(const char* end, char separator) : end_(end), separator_(separator) {}

  // The first separator or line feed at or after p, or end.
  const char* Next(const char* p);

 private:
  const char* end_;
  char separator_;
  const char* window_ = nullptr;     // the window whose mask is held
  const char* windowEnd_ = nullptr;  // its end (at most end_)
  std::uint64_t mask_ = 0;           // field ends in [window_, windowEnd_)
};

#endif  // ICD_FORMATS_CSV_CSVFIELDSEARCH_H
