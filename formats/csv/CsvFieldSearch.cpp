/*
 * Turns up to 64 bytes of delimited text into bit masks of its separators, line feeds and double
 * quotes. With SSE2 a full window is put together from four 16-byte compares; without it the plain
 * loop does the same work.
 */
#include "formats/csv/CsvFieldSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CsvWindowMasks WindowMasksScalar(const char* p, std::size_t count, char separator) {
  CsvWindowMasks masks;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if (p[i] == separator || p[i] == '\n') masks.ends |= bit;
    if (p[i] == '"') masks.quotes |= bit;
    if (p[i] == '\n') masks.lineFeeds |= bit;
  }
  return masks;
}

#if defined(__SSE2__)
CsvWindowMasks WindowMasks(const char* p, char separator) {
  const __m128i separators = _mm_set1_epi8(separator);
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  const __m128i quotes = _mm_set1_epi8('"');
  CsvWindowMasks masks;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    const __m128i feeds = _mm_cmpeq_epi8(bytes, lineFeeds);
    // Movemask gives one bit per byte, and the shift moves them to their part's place: a hit at
    // byte 5 of part 2 becomes bit 37. Widening to 64 bits must come before the shift, which
    // reaches 48.
    const auto bits = [part](__m128i found) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(found))) << (16 * part);
    };
    masks.ends |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, separators), feeds));
    masks.quotes |= bits(_mm_cmpeq_epi8(bytes, quotes));
    masks.lineFeeds |= bits(feeds);
  }
  return masks;
}
#else
CsvWindowMasks WindowMasks(const char* p, char separator) { return WindowMasksScalar(p, kCsvSearchWindow, separator); }
#endif
