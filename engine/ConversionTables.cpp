// Compile-time proof that the tables hold what the engine relies on. The
// tables themselves are constexpr in the header; this file only checks them.
#include "engine/ConversionTables.h"

namespace {

constexpr int CountStatus(char status) {
  int count = 0;
  for (char c : Morph1Table) count += (c == status);
  return count;
}

constexpr int CountMarker(char marker) {
  int count = 0;
  for (const Morph2Row& row : Morph2Table) count += (row[kMorph2RowLength - 1] == marker);
  return count;
}

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int ConvRowsFor(int histology, char key) {
  int count = 0;
  char code[4] = {};
  conversion_tables::PutCode(code, histology);
  for (std::string_view row : Morph1ConvTable)
    count += (row.substr(0, 4) == std::string_view(code, 4) && row[4] == key);
  return count;
}

// 1. Every digit-status code has a row keyed by that digit.
// 2. Every "A" code has one "A" row or one row for each of the six behaviors.
constexpr bool ConvRowsCoverStatuses() {
  for (int h = kMorph1First; h <= kMorph1Last; ++h) {
    const char status = Morph1Status(h);
    if (IsDigit(status) && ConvRowsFor(h, status) != 1) return false;
    if (status == 'A') {
      bool byBehavior = true;
      for (char behavior : kMorph2Behaviors) byBehavior = byBehavior && ConvRowsFor(h, behavior) == 1;
      if ((ConvRowsFor(h, 'A') == 1) == byBehavior) return false;
    }
  }
  return true;
}

// 3. No two rows share histology and key.
constexpr bool ConvRowsUnique() {
  for (std::size_t i = 0; i < Morph1ConvTable.size(); ++i)
    for (std::size_t j = i + 1; j < Morph1ConvTable.size(); ++j)
      if (Morph1ConvTable[i].substr(0, 5) == Morph1ConvTable[j].substr(0, 5)) return false;
  return true;
}

// 4. HandByBehTable lists the "B" codes and five digit-status codes.
constexpr bool HandByBehListsExpectedCodes() {
  int listed = 0;
  for (int h = kMorph1First; h <= kMorph1Last; ++h) {
    const bool expected = Morph1Status(h) == 'B' || h == 8400 || h == 8640 || h == 8720 || h == 8726 || h == 8890;
    if (expected != (HandByBehIndex(h) >= 0)) return false;
    listed += expected;
  }
  return listed == static_cast<int>(HandByBehTable.size());
}

// 5. A Morph2Table row is either all "99999" with marker "X", or has no "99999".
// 6. No entry yields histology 9999 other than "99999".
constexpr bool Morph2RowsConsistent() {
  for (const Morph2Row& row : Morph2Table) {
    int invalid = 0;
    for (int entry = 0; entry < 6; ++entry) {
      const std::string_view text(&row[entry * 5], 5);
      invalid += (text == "99999");
      if (text.substr(0, 4) == "9999" && text != "99999") return false;
    }
    const bool markedInvalid = row[kMorph2RowLength - 1] == 'X';
    if (!((invalid == 6 && markedInvalid) || (invalid == 0 && !markedInvalid))) return false;
  }
  return true;
}

constexpr bool ConvRowsNeverYield9999() {
  for (std::string_view row : Morph1ConvTable)
    if (row.substr(5, 4) == "9999") return false;
  return true;
}

static_assert(CountStatus('X') == 1500 - 466);
static_assert(CountStatus('V') == 466 - 69);
static_assert(CountStatus('B') == 19 && CountStatus('H') == 2 && CountStatus('O') == 17);
static_assert(CountStatus('A') == 9 && CountStatus('0') == 7 && CountStatus('1') == 8 && CountStatus('3') == 7);
static_assert(ConvRowsCoverStatuses());
static_assert(ConvRowsUnique());
static_assert(HandByBehListsExpectedCodes());
static_assert(CountMarker('X') == 500 - 172);
static_assert(CountMarker('O') == 20 && CountMarker('B') == 3 && CountMarker('H') == 1 && CountMarker('1') == 1);
static_assert(Morph2RowsConsistent());
static_assert(ConvRowsNeverYield9999());
static_assert(std::string_view(Morph2RowOf(9500).data()) == "950009500195002950039500695009V");

}  // namespace
