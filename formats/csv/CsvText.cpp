/*
 * Compares names after trimming blanks and folding ASCII case, and collapses doubled quotes into
 * the caller's buffer.
 */
#include "formats/csv/CsvText.h"

#include <algorithm>

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The result views scratch, so it holds only until scratch next changes; a""b becomes a"b.
std::string_view UnquoteDoubled(std::string_view inner, std::string& scratch) {
  scratch.clear();
  for (std::size_t i = 0; i < inner.size(); ++i) {
    scratch += inner[i];
    if (inner[i] == '"') ++i;  // the second quote of a doubled pair
  }
  return scratch;
}
