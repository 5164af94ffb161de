/*
 * Trimming finds the non-blank range first, then either shifts it within the caller's buffer or
 * copies it out.
 */
#include "ZdText.h"

#include <cstring>

#include "ZdString.h"

ZdTrimmedRange ZdFindTrimmed(const char* text, std::size_t length) {
  std::size_t start = 0;
  while (start < length && ZdIsBlank(text[start])) ++start;
  // Stopping at start gives all-blank text length 0; " ab " gives start 1, length 2.
  std::size_t end = length;
  while (end > start && ZdIsBlank(text[end - 1])) --end;
  return {start, end - start};
}

char* ZdTrimBlanks(char* text) {
  ZdTrimmedRange range = ZdFindTrimmed(text, std::strlen(text));
  // Source and destination may overlap, and the terminator is not moved, so it is written
  // afterwards.
  std::memmove(text, text + range.start, range.length);
  text[range.length] = '\0';
  return text;
}

char ZdFoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool ZdBeginsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix)
    if (ZdFoldCase(*text) != ZdFoldCase(*prefix)) return false;  // also stops at text's end
  return true;
}

bool ZdEqualNoCase(const char* a, const char* b) {
  // The prefix match must come first: it proves a is long enough to index at b's length.
  return ZdBeginsWithNoCase(a, b) && a[std::strlen(b)] == '\0';
}

ZdString ZdTrimmedCopy(const char* text, std::size_t length) {
  ZdTrimmedRange range = ZdFindTrimmed(text, length);
  // This copies up to the terminator, so text needs one despite the given length; Truncate then
  // drops the tail.
  ZdString trimmed(text + range.start);
  trimmed.Truncate(static_cast<uint32_t>(range.length));
  return trimmed;
}

ZdString ZdTrimmedCopy(const char* text) { return ZdTrimmedCopy(text, std::strlen(text)); }
