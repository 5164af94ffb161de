/*
 * Runs the conversion of one site, histology and behavior into new codes and flags, and pins its
 * results case by case. One parameterized test feeds all the case lists through Convert; they are
 * grouped by the stage that decides the result: input checks, codes marked invalid in the tables,
 * site rules, then the low and high histology ranges. The later tests cover what a case cannot
 * express: wrongly sized output buffers, reuse of buffers, and two of the inner steps called
 * directly.
 */
#include "engine/TConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/ICDException.h"

namespace {

// One input and everything Convert must give for it. The result follows from the flags: 1 if a
// site, histology or behavior flag (second to fourth) is set, otherwise 0, 2 or 3 for a review
// code (first flag) of 0, 1 or 2. So 0100 goes with 1 and 2000 with 3.
struct Case {
  const char* site;
  const char* histology;
  const char* behavior;
  const char* icd3Histology;
  const char* icd3Behavior;
  const char* flags;
  int result;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case; without
// it the parameter would be printed as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.site << " " << c.histology << " " << c.behavior;
}

class ConvertCase : public ::testing::TestWithParam<Case> {};

TEST_P(ConvertCase, GivesCodesFlagsAndResult) {
  const Case& c = GetParam();
  // The buffers are filled, not empty, because Convert measures the output strings and throws when
  // their lengths are not 4, 1 and 4.
  char histology[5] = "xxxx", behavior[2] = "x", flags[5] = "xxxx";
  const int result = TConvert::Convert(c.site, c.histology, c.behavior, histology, behavior, flags);
  EXPECT_STREQ(histology, c.icd3Histology);
  EXPECT_STREQ(behavior, c.icd3Behavior);
  EXPECT_STREQ(flags, c.flags);
  EXPECT_EQ(result, c.result);
}

// An invalid input gives 9999/9 whichever field is wrong, and all three checks run: X999, 123, 7
// sets 0111 and not just the first flag. A lower-case c is accepted, C809 passes while C810 fails,
// and only the first character of the behavior counts, so "36" converts as 3.
INSTANTIATE_TEST_SUITE_P(
    CheckInvalid, ConvertCase,
    ::testing::Values(
        Case{"C500", "8000", "3", "8000", "3", "0000", 0}, Case{"c809", "8000", "9", "8000", "9", "0000", 0},
        Case{"C000", "8000", "0", "8000", "0", "0000", 0}, Case{"D500", "8000", "3", "9999", "9", "0100", 1},
        Case{"C810", "8000", "3", "9999", "9", "0100", 1}, Case{"C81", "8000", "3", "9999", "9", "0100", 1},
        Case{"C5000", "8000", "3", "9999", "9", "0100", 1}, Case{"C5 0", "8000", "3", "9999", "9", "0100", 1},
        Case{"C500", "7999", "3", "9999", "9", "0010", 1}, Case{"C500", "80a0", "3", "9999", "9", "0010", 1},
        Case{"C500", "0800", "3", "9999", "9", "0010", 1}, Case{"C500", "10000", "3", "9999", "9", "0010", 1},
        Case{"C500", "800", "3", "9999", "9", "0010", 1}, Case{"C500", "8000", "4", "9999", "9", "0001", 1},
        Case{"C500", "8000", "", "9999", "9", "0001", 1}, Case{"C500", "8000", "36", "8000", "3", "0000", 0},
        Case{"X999", "123", "7", "9999", "9", "0111", 1}, Case{"", "", "", "9999", "9", "0111", 1}));

// These codes are four digits within the accepted span, so it is their table rows that refuse
// them. The outcome is the same as for a malformed histology, flag 0010.
INSTANTIATE_TEST_SUITE_P(
    InvalidInTables, ConvertCase,
    ::testing::Values(Case{"C500", "8005", "3", "9999", "9", "0010", 1},
                      Case{"C500", "9508", "3", "9999", "9", "0010", 1},
                      Case{"C500", "9999", "0", "9999", "9", "0010", 1}));

// The same histology and behavior convert differently by site, so the cases sit on both sides of
// the site limits: 8930/3 becomes 8936 at C218 but 8935 at C219. For 8832/0, C440 to C449 keep the
// code and C500 changes it to 8831, yet both need review 2. 8832/3 shows that the behavior can
// also switch the site rule off.
INSTANTIATE_TEST_SUITE_P(
    SiteRules, ConvertCase,
    ::testing::Values(
        Case{"C739", "8510", "3", "8345", "3", "0000", 0}, Case{"C500", "8510", "3", "8510", "3", "2000", 3},
        Case{"C441", "8832", "0", "8832", "0", "2000", 3}, Case{"C440", "8832", "0", "8832", "0", "2000", 3},
        Case{"C449", "8832", "0", "8832", "0", "2000", 3}, Case{"C500", "8832", "0", "8831", "0", "2000", 3},
        Case{"C500", "8832", "3", "8832", "3", "0000", 0}, Case{"C500", "8832", "1", "8832", "1", "2000", 3},
        Case{"C541", "8930", "1", "8930", "1", "1000", 2}, Case{"C160", "8930", "3", "8936", "3", "1000", 2},
        Case{"C260", "8930", "3", "8936", "3", "1000", 2}, Case{"C218", "8930", "3", "8936", "3", "1000", 2},
        Case{"C219", "8930", "3", "8935", "3", "1000", 2}, Case{"C649", "8930", "0", "8966", "0", "1000", 2},
        Case{"C649", "8930", "3", "8935", "3", "1000", 2}, Case{"C410", "9731", "3", "9731", "3", "1000", 2},
        Case{"C419", "9731", "3", "9731", "3", "1000", 2}, Case{"C500", "9731", "3", "9734", "3", "1000", 2},
        Case{"C420", "9731", "1", "9734", "1", "1000", 2}));

// Histologies looked up by row and behavior. 8120/0 meets the row 81200812011 and becomes 8120/1
// with review 1, while 8120/3 has no change. A row keyed A carries the behavior over, so 8511/3
// becomes 8345/3. The repeated codes with other behaviors show that review depends on the behavior
// too: 8400 gives review 1 for 0, none for 1 and 2 for 3.
INSTANTIATE_TEST_SUITE_P(
    LowRange, ConvertCase,
    ::testing::Values(
        Case{"C500", "8120", "0", "8120", "1", "1000", 2}, Case{"C500", "8120", "3", "8120", "3", "0000", 0},
        Case{"C500", "8511", "3", "8345", "3", "0000", 0}, Case{"C500", "8724", "1", "9160", "1", "0000", 0},
        Case{"C500", "9190", "3", "9192", "3", "1000", 2}, Case{"C500", "8580", "1", "8580", "1", "2000", 3},
        Case{"C500", "8580", "2", "8580", "2", "0000", 0}, Case{"C500", "9134", "1", "9133", "3", "0000", 0},
        Case{"C500", "9422", "3", "9421", "1", "0000", 0}, Case{"C500", "8400", "0", "8400", "0", "1000", 2},
        Case{"C500", "8400", "1", "8400", "1", "0000", 0}, Case{"C500", "8400", "3", "8400", "3", "2000", 3},
        Case{"C500", "8720", "1", "8721", "1", "2000", 3}, Case{"C500", "8720", "2", "8720", "2", "0000", 0},
        Case{"C500", "8720", "3", "8720", "3", "2000", 3}, Case{"C500", "8726", "3", "8726", "3", "1000", 2},
        Case{"C500", "8726", "0", "8726", "0", "0000", 0}, Case{"C500", "8726", "1", "8726", "1", "2000", 3},
        Case{"C500", "8640", "0", "8640", "1", "0000", 0}, Case{"C500", "8640", "6", "8640", "6", "2000", 3},
        Case{"C500", "8050", "2", "8050", "2", "0000", 0}, Case{"C500", "8050", "3", "8050", "3", "2000", 3},
        Case{"C500", "8803", "3", "8803", "3", "1000", 2}, Case{"C500", "8960", "3", "8960", "3", "2000", 3},
        Case{"C500", "8241", "1", "8240", "1", "0000", 0}, Case{"C500", "8241", "3", "8241", "3", "0000", 0},
        Case{"C500", "8000", "6", "8000", "6", "0000", 0}));

// Histologies from 9500 up, where the behavior picks an entry of the row. 9981/1 takes the second
// entry, 99803, and becomes 9980/3, and the row's status O gives review 2. 9960/1 becomes 9960/3
// with review 1, but 9960/3 already equals its entry and gets none.
INSTANTIATE_TEST_SUITE_P(
    HighRange, ConvertCase,
    ::testing::Values(
        Case{"C500", "9536", "0", "9150", "1", "0000", 0}, Case{"C500", "9536", "3", "9150", "3", "0000", 0},
        Case{"C500", "9685", "3", "9727", "3", "2000", 3}, Case{"C500", "9960", "1", "9960", "3", "1000", 2},
        Case{"C500", "9960", "3", "9960", "3", "0000", 0}, Case{"C500", "9540", "1", "9540", "1", "0000", 0},
        Case{"C500", "9540", "0", "9540", "0", "0000", 0}, Case{"C500", "9540", "3", "9540", "3", "2000", 3},
        Case{"C500", "9580", "3", "9580", "3", "0000", 0}, Case{"C500", "9580", "1", "9580", "1", "2000", 3},
        Case{"C500", "9760", "0", "9760", "0", "2000", 3}, Case{"C500", "9760", "3", "9760", "3", "0000", 0},
        Case{"C500", "9981", "0", "9980", "0", "2000", 3}, Case{"C500", "9981", "1", "9980", "3", "2000", 3},
        Case{"C500", "9500", "9", "9500", "9", "0000", 0}));

// The engine's misuse errors: which check fails, what was already written,
// and the single call-path entry the caller receives.
struct LengthCase {
  const char* histology;
  const char* behavior;
  const char* flags;
  const char* message;
  // A 9999 or 9 here means that this field passed its length check and was already overwritten
  // when a later check threw.
  const char* histologyAfter;
  const char* behaviorAfter;
};

// The lengths are checked in the order histology, behavior, flags, and each default is stored
// before the next check. A caller that catches the error must therefore not expect its buffers
// unchanged: with flags of five characters, abcd and x have become 9999 and 9.
TEST(ConvertLengths, WrongOutputLengthRaisesAfterEarlierDefaults) {
  const LengthCase cases[] = {
      {"123", "x", "xxxx", "ICD-O-3 Histology string is not length 4", "123", "x"},
      {"", "x", "xxxx", "ICD-O-3 Histology string is not length 4", "", "x"},
      {"abcd", "", "xxxx", "ICD-O-3 Behavior string is not length 1", "9999", ""},
      {"abcd", "xy", "xxxx", "ICD-O-3 Behavior string is not length 1", "9999", "xy"},
      {"abcd", "x", "xxxxx", "Flags string is not length 4", "9999", "9"},
  };
  for (const LengthCase& c : cases) {
    // Eight bytes leave room for the strings that are too long on purpose; the longest needs six
    // with its NUL.
    char histology[8], behavior[8], flags[8];
    std::strcpy(histology, c.histology);
    std::strcpy(behavior, c.behavior);
    std::strcpy(flags, c.flags);
    try {
      TConvert::Convert("C500", "8000", "3", histology, behavior, flags);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (ICDException& error) {
      EXPECT_STREQ(error.GetMessage(), c.message);
      EXPECT_STREQ(error.GetModule(), "TConvert");
      EXPECT_STREQ(error.GetCallPath(), "Convert() of TConvert");
      EXPECT_EQ(error.GetLevel(), 0);
    }
    EXPECT_STREQ(histology, c.histologyAfter) << c.message;
    EXPECT_STREQ(behavior, c.behaviorAfter) << c.message;
  }
}

TEST(ConvertBuffers, SameBuffersServeConsecutiveRecords) {
  char histology[5] = "    ", behavior[2] = " ", flags[5] = "    ";
  EXPECT_EQ(TConvert::Convert("D500", "7999", "4", histology, behavior, flags), 1);
  // The first call left 9999, 9 and 0111 behind. A flag that was not reset would show up here as
  // 1111 instead of 1000.
  EXPECT_EQ(TConvert::Convert("C500", "8120", "0", histology, behavior, flags), 2);
  EXPECT_STREQ(histology, "8120");
  EXPECT_STREQ(behavior, "1");
  EXPECT_STREQ(flags, "1000");
}

TEST(ConvertMorph1Conv, ReportsNoMatchAndLeavesOutputs) {
  char histology[5] = "9999", behavior[2] = "9", flags[5] = "0000";
  // Here 1 means that no row matched, and the 9999 defaults stay. A match returns 0 even when it
  // sets review 2, so this value is not the result that Convert returns.
  EXPECT_EQ(TConvert::ConvertMorph1Conv(8580, "1", histology, behavior, flags, "A"), 1);
  EXPECT_STREQ(histology, "9999");
  EXPECT_STREQ(flags, "0000");
  EXPECT_EQ(TConvert::ConvertMorph1Conv(8580, "1", histology, behavior, flags, " "), 0);
  EXPECT_STREQ(histology, "8580");
  EXPECT_STREQ(behavior, "1");
  EXPECT_STREQ(flags, "2000");
}

TEST(HandByBeh, ActsOnlyWhileNoReviewCodeIsSet) {
  char flags[5] = "1000";
  // 8050/3 would set review 2, but the 1 already there is kept. The same call on 0000 below sets
  // it, while 8000, which has no row in the table, changes nothing.
  TConvert::HandByBeh(8050, "3", flags);
  EXPECT_STREQ(flags, "1000");
  std::strcpy(flags, "0000");
  TConvert::HandByBeh(8000, "3", flags);
  EXPECT_STREQ(flags, "0000");
  TConvert::HandByBeh(8050, "3", flags);
  EXPECT_STREQ(flags, "2000");
}

}  // namespace
