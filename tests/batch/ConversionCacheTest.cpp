/*
 * Holds ConversionCache to the engine's behaviour: the same codes go to TConvert::Convert and to
 * the cache and must give equal outputs, and a badly sized output buffer must still raise an
 * ICDException for codes already answered.
 */
#include "batch/ConversionCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/ICDException.h"
#include "engine/TConvert.h"

namespace {

// Every histology text from 7999 to 10000 (and a few malformed ones) with
// every behavior character and sites of every rule, asked twice so that the
// second round is answered from memory: always the engine's answer.
TEST(ConversionCache, AnswersExactlyAsTheEngine) {
  ConversionCache cache;
  // The split literal keeps the NUL and the 0 as two bytes; joined, \00 would be one octal escape.
  const char* sites[] = {"C500", "C739", "C441", "C160", "C649", "C410", "D500", "C8\0" "0", "c809"};
  const char behaviors[] = "0123456789 X";
  for (int round = 0; round < 2; ++round)
    for (const char* site : sites)
      for (int h = 7999; h <= 10000; ++h)
        for (const char* b = behaviors; *b != '\0'; ++b) {
          char siteBuffer[5] = {}, histology[5] = {}, behavior[2] = {*b, '\0'};
          std::memcpy(siteBuffer, site, 4);
          // The remainder turns 10000 into "0000", which keeps the text at four digits.
          std::snprintf(histology, sizeof histology, "%04d", h % 10000);
          // The two sets of outputs start with different fillers, so one that the cache leaves
          // unwritten cannot match by chance.
          char expectHist[5] = "xxxx", expectBeh[2] = "x", expectFlags[5] = "xxxx";
          char gotHist[5] = "yyyy", gotBeh[2] = "y", gotFlags[5] = "yyyy";
          TConvert::Convert(siteBuffer, histology, behavior, expectHist, expectBeh, expectFlags);
          cache.Convert(siteBuffer, histology, behavior, gotHist, gotBeh, gotFlags);
          ASSERT_STREQ(gotHist, expectHist) << site << " " << histology << " " << *b;
          ASSERT_STREQ(gotBeh, expectBeh) << site << " " << histology << " " << *b;
          ASSERT_STREQ(gotFlags, expectFlags) << site << " " << histology << " " << *b;
        }
}

TEST(ConversionCache, WrongOutputLengthRaisesTheEnginesError) {
  ConversionCache cache;
  char histology[5] = "9999", behavior[2] = "9", flags[5] = "0000";
  cache.Convert("C500", "8000", "3", histology, behavior, flags);  // remembered
  // The NUL at index 1 makes this a string of length 1 in a five-byte buffer.
  char broken[5] = {'1', '\0', '3', '4', '\0'};
  try {
    cache.Convert("C500", "8000", "3", broken, behavior, flags);
    FAIL() << "no error";
  } catch (ICDException& error) {
    EXPECT_STREQ(error.GetMessage(), "ICD-O-3 Histology string is not length 4");
    EXPECT_STREQ(error.GetCallPath(), "Convert() of TConvert");
  }
}

}  // namespace
