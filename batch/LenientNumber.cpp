/*
 * Accumulates digits left to right, clamping before a step could overflow.
 */
#include "batch/LenientNumber.h"

namespace {

constexpr std::int64_t kBound = std::int64_t{1} << 62;

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::int64_t ReadLenientNumber(const char* text) {
  if (text == nullptr) return 0;
  while (IsWhiteSpace(*text)) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  std::int64_t value = 0;
  for (; IsDigit(*text); ++text) {
    const int digit = *text - '0';
    // The test precedes the multiplication; once value is kBound, further digits leave it there,
    // and its negation still fits.
    value = value > (kBound - digit) / 10 ? kBound : value * 10 + digit;
  }
  return negative ? -value : value;
}
