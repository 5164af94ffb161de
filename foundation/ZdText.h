// Small text rules shared by file names and INI documents.
//
// Guarantees:
// - A blank is a byte from 0 to 32 (control bytes and the space).  Bytes above
//   0x7F are never blanks, so a name or value that ends in a UTF-8 (or other
//   8-bit) character keeps it when trimmed.
// - Case folding maps only the ASCII letters and does not depend on the locale,
//   so a lookup finds the same key on every machine.
#pragma once

#include <cstddef>

class ZdString;

inline bool ZdIsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Removes blanks at both ends of `text` in place and returns it.
char* ZdTrimBlanks(char* text);

// Length of `text` once blanks at both ends are left out, and the offset of its
// first byte that is not a blank.
struct ZdTrimmedRange {
  std::size_t start;
  std::size_t length;
};
ZdTrimmedRange ZdFindTrimmed(const char* text, std::size_t length);

// A copy of the first `length` bytes of `text` without blanks at either end.
ZdString ZdTrimmedCopy(const char* text, std::size_t length);
ZdString ZdTrimmedCopy(const char* text);

char ZdFoldCase(char c);
bool ZdEqualNoCase(const char* a, const char* b);
bool ZdBeginsWithNoCase(const char* text, const char* prefix);

