/*
 * Recognises section headers and turns value text into 32-bit numbers; both number readers stop at
 * the first byte that is not a digit.
 */
#include "ZdIniText.h"

#include <cstdint>

bool ZdIsHeader(const char* trimmed, std::size_t length) {
  return length >= 1 && trimmed[0] == '[' && trimmed[length - 1] == ']';
}

int32_t ZdLeadingInt(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  int64_t magnitude = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    magnitude = magnitude * 10 + (*text - '0');
    // Clamping after each digit keeps the next multiplication by 10 far inside 64 bits, so a digit
    // run of any length ends at the limit.
    if (magnitude > limit) magnitude = limit;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

namespace {
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

int32_t ZdHexAfterPrefix(const char* digits, int32_t fallback) {
  if (HexValue(*digits) < 0) return fallback;
  uint32_t value = 0;
  // Older digits shift out at the top: 123456789 gives 0x23456789, and FFFFFFFF gives -1.
  for (; HexValue(*digits) >= 0; ++digits) value = (value << 4) | static_cast<uint32_t>(HexValue(*digits));
  return static_cast<int32_t>(value);
}
