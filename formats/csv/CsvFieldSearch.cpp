#include "formats/csv/CsvFieldSearch.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::uint64_t FieldEndsScalar(const char* p, std::size_t count, char separator) {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (p[i] == separator || p[i] == '\n') mask |= std::uint64_t{1} << i;
  return mask;
}

#if defined(__SSE2__)
std::uint64_t FieldEndsInWindow(const char* p, char separator) {
  const __m128i separators = _mm_set1_epi8(separator);
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, separators), _mm_cmpeq_epi8(bytes, lineFeeds));
    mask |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(ends))) << (16 * part);
  }
  return mask;
}
#else
std::uint64_t FieldEndsInWindow(const char* p, char separator) { return FieldEndsScalar(p, kCsvSearchWindow, separator); }
#endif

const char* CsvFieldSearch::Next(const char* p) {
  for (;;) {
    if (p >= window_ && p < windowEnd_) {
      const std::uint64_t ahead = mask_ >> (p - window_);
      if (ahead != 0) return p + std::countr_zero(ahead);
      p = windowEnd_;
    }
    if (p >= end_) return end_;
    const std::size_t count = std::min(kCsvSearchWindow, static_cast<std::size_t>(end_ - p));
    mask_ = count == kCsvSearchWindow ? FieldEndsInWindow(p, separator_) : FieldEndsScalar(p, count, separator_);
    window_ = p;
    windowEnd_ = p + count;
  }
}
