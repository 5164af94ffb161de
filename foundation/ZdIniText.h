// The reading rules of INI text that the section and the document share:
// what a section header is and how numbers are read from values.
//
// Guarantees: every function reads only the bytes it is given and accepts any
// byte sequence; numbers that do not fit saturate instead of overflowing.
#pragma once

#include <cstddef>
#include <cstdint>

// A trimmed line of at least one byte that begins with "[" and ends with "]".
bool ZdIsHeader(const char* trimmed, std::size_t length);

// The decimal number at the start of `text` as the C library's atoi reads it
// (blanks, an optional sign, digits up to the first other byte; 0 when there
// are none), saturated to the 32-bit range.
int32_t ZdLeadingInt(const char* text);

// The hexadecimal number (digits of either case) at the start of `digits`,
// kept to its low 32 bits; `fallback` when `digits` does not start with one.
int32_t ZdHexAfterPrefix(const char* digits, int32_t fallback);
