// CsvFieldSearch: finds the bytes that shape a row of delimited text (the
// separator, the line feed, the double quote) a window of 64 bytes at a
// time. Each window is compared whole (16 bytes per instruction where the
// processor offers vectors) into one bit mask per kind of byte, and every
// later search inside the same window only reads the masks: a row of short
// fields costs about one comparison per 64 bytes instead of a test per byte,
// and the line feeds inside a quoted field are counted from the mask.
//
// WindowMasks and WindowMasksScalar are twins: the same masks for the same
// bytes, the first vectorised, the second a plain loop that also serves the
// last bytes of a buffer (fewer than 64), so that no byte past the end is
// ever read.
#ifndef ICD_FORMATS_CSV_CSVFIELDSEARCH_H
#define ICD_FORMATS_CSV_CSVFIELDSEARCH_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kCsvSearchWindow = 64;

// Bit i of each mask stands for byte i of a window.
struct CsvWindowMasks {
  std::uint64_t ends = 0;       // separators and line feeds: where an unquoted field ends
  std::uint64_t quotes = 0;     // double quotes
  std::uint64_t lineFeeds = 0;  // line feeds

  bool operator==(const CsvWindowMasks&) const = default;
};

// The masks of [p, p + count), count at most kCsvSearchWindow.
CsvWindowMasks WindowMasksScalar(const char* p, std::size_t count, char separator);
// The same for exactly kCsvSearchWindow bytes.
CsvWindowMasks WindowMasks(const char* p, char separator);

// Searches one buffer [begin, end) forward: each call must start at or after
// where the last one started.
class CsvFieldSearch {
 public:
  CsvFieldSearch(const char* end, char separator) : end_(end), separator_(separator) {}

  // The first separator or line feed at or after p, or end. Inline: a row
  // asks once per field.
  const char* Next(const char* p) {
    for (;;) {
      if (p >= window_ && p < windowEnd_) {
        const std::uint64_t ahead = masks_.ends >> (p - window_);
        if (ahead != 0) return p + std::countr_zero(ahead);
        p = windowEnd_;
      }
      if (p >= end_) return end_;
      LoadWindow(p);
    }
  }

  // The first double quote at or after p, or null when the bytes end first;
  // adds the line feeds passed on the way to lineFeeds.
  const char* NextQuote(const char* p, std::int64_t& lineFeeds) {
    for (;;) {
      if (p >= window_ && p < windowEnd_) {
        const int shift = static_cast<int>(p - window_);
        const std::uint64_t quotes = masks_.quotes >> shift, feeds = masks_.lineFeeds >> shift;
        // Line feeds are rare inside quotes: most windows count none (and
        // a processor without a population count instruction pays a call).
        if (quotes != 0) {
          const int at = std::countr_zero(quotes);
          const std::uint64_t before = feeds & ((std::uint64_t{1} << at) - 1);
          if (before != 0) lineFeeds += std::popcount(before);
          return p + at;
        }
        if (feeds != 0) lineFeeds += std::popcount(feeds);
        p = windowEnd_;
      }
      if (p >= end_) return nullptr;
      LoadWindow(p);
    }
  }

 private:
  void LoadWindow(const char* p) {
    const std::size_t count = std::min(kCsvSearchWindow, static_cast<std::size_t>(end_ - p));
    masks_ = count == kCsvSearchWindow ? WindowMasks(p, separator_) : WindowMasksScalar(p, count, separator_);
    window_ = p;
    windowEnd_ = p + count;
  }

  const char* end_;
  char separator_;
  const char* window_ = nullptr;     // the window whose masks are held
  const char* windowEnd_ = nullptr;  // its end (at most end_)
  CsvWindowMasks masks_;
};

#endif  // ICD_FORMATS_CSV_CSVFIELDSEARCH_H
