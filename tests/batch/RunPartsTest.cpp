/*
 * Pins down two helpers by exact values: the parsing of number text and the layout of the run
 * report.
 */
#include <gtest/gtest.h>

#include <string>

#include "batch/LenientNumber.h"
#include "batch/RunReport.h"

namespace {

TEST(ReadLenientNumber, ReadsLikeTheWindowFieldsAreRead) {
  // Leading white space is skipped, a sign counts only directly before a digit, and reading stops
  // at the first other character: "12abc" gives 12, "0x1A" gives 0. Null or no digits gives 0, and
  // values too large end at plus or minus 2^62.
  const std::pair<const char*, std::int64_t> cases[] = {
      {"60", 60},   {"  \t42", 42}, {"+7", 7},    {"-3", -3},  {"12abc", 12},      {"abc", 0},  {"", 0},
      {" 0  ", 0},  {"- 5", 0},     {"0x1A", 0},  {"007", 7},  {nullptr, 0},       {"\n9", 9},
      {"99999999999999999999999", std::int64_t{1} << 62}, {"-99999999999999999999999", -(std::int64_t{1} << 62)},
  };
  for (auto [text, value] : cases) EXPECT_EQ(ReadLenientNumber(text), value) << (text ? text : "null");
}

TEST(FormatReport, RightAlignsCountsAfterThirtyNineCharacterLabels) {
  RunCounts counts;
  counts.read = 1234567;
  counts.written = 1234567;
  counts.notConverted = 0;
  counts.handReview1 = 12;
  counts.handReview2 = 3;
  counts.siteOutOfRange = 4;
  counts.invalidHistology = 5;
  counts.invalidBehavior = 6000000000;  // beyond a 32-bit count
  // Counts end at column 49: the label is padded to 39 and the count right-aligned in 10, which
  // the ten digits of 6000000000 fill exactly.
  EXPECT_EQ(FormatReport(counts),
            "             Conversion Program Results\n"
            "Records read from input file:             1234567\n"
            "Records written to converted file:        1234567\n"
            "Records not converted:                          0\n"
            "\n"
            "Hand review = 1:                               12\n"
            "Hand review = 2:                                3\n"
            "ICD-O-2 Site code Out of Range:                 4\n"
            "Invalid ICD-O-2 Histology codes:                5\n"
            "Invalid ICD-O-2 Behavior codes:        6000000000\n");
}

}  // namespace
