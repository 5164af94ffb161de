/*
 * Checks the error object that carries a conversion failure up to the caller. ThrowICDException
 * formats the message and throws, each catching level may append itself with AddCallPath, and
 * Print writes the collected fields to standard output. The setters and the formatter are tested
 * alone first, then the whole chain in the report block.
 */
#include "engine/ICDException.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns a copy of the caught error, since the reference ends with the handler. If nothing is
// thrown the result is an empty error, so the callers' message checks fail.
ICDException Raised(const char* format, const char* module, int value) {
  try {
    ThrowICDException(format, module, value);
  } catch (ICDException& error) {
    return error;
  }
  return {};
}

TEST(ICDException, StartsEmptyAndNullSettersEmpty) {
  ICDException error;
  EXPECT_STREQ(error.GetMessage(), "");
  EXPECT_STREQ(error.GetModule(), "");
  EXPECT_STREQ(error.GetCallPath(), "");
  EXPECT_EQ(error.GetLevel(), 0);
  error.SetModule("M");
  error.SetModule(nullptr);
  error.SetCallPath(nullptr);
  error.SetMessage(nullptr);
  EXPECT_STREQ(error.GetModule(), "");
  EXPECT_STREQ(error.GetCallPath(), "");
  EXPECT_STREQ(error.GetMessage(), "");
}

TEST(ICDException, ThrowFormatsMessageWithModuleAndLevelZero) {
  ICDException error = Raised("value %d%%", "TConvert", 42);
  EXPECT_STREQ(error.GetMessage(), "value 42%");
  EXPECT_STREQ(error.ErrorText(), "value 42%");
  EXPECT_STREQ(error.GetModule(), "TConvert");
  EXPECT_EQ(error.GetLevel(), 0);
  ICDException copy(error);  // a "%" in the message stays a plain character
  EXPECT_STREQ(copy.GetMessage(), "value 42%");
}

TEST(ICDException, LongMessageIsCutAt4095Characters) {
  const std::string longText(5000, 'a');
  ICDException error;
  error.SetMessage("%s", longText.c_str());
  // With the terminating NUL this makes 4096 bytes; the other 905 characters are dropped without
  // an error.
  EXPECT_EQ(std::string(error.GetMessage()), longText.substr(0, 4095));
}

TEST(ICDException, AddCallPathBuildsEntries) {
  ICDException error;
  error.AddCallPath("Convert()", "TConvert", nullptr);
  EXPECT_STREQ(error.GetCallPath(), "Convert() of TConvert");
  error.AddCallPath("Wrapper()", "Cwrapper", "detail");
  EXPECT_STREQ(error.GetCallPath(), "Convert() of TConvert\r\nWrapper() of Cwrapper (detail)");
  error.SetCallPath("A");
  // A null module drops the " of " part as well.
  error.AddCallPath("f", nullptr, nullptr);
  EXPECT_STREQ(error.GetCallPath(), "A\r\nf");
  // Even an entry without any text adds its separator, so the path then ends in a line break.
  error.AddCallPath(nullptr, nullptr, nullptr);
  EXPECT_STREQ(error.GetCallPath(), "A\r\nf\r\n");
}

TEST(ICDException, PrintWritesReportBlock) {
  ICDException error = Raised("bad %d", "TConvert", 7);
  error.AddCallPath("Convert()", "TConvert", nullptr);
  error.AddCallPath("Wrapper()", "Cwrapper", nullptr);
  error.SetLevel(-3);
  ::testing::internal::CaptureStdout();
  error.Print();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ICD Conversion Exception: \n"
            "  Message:   bad 7\n"
            "  Module:    TConvert\n"
            "  Call Path: Convert() of TConvert\r\nWrapper() of Cwrapper\n"
            "  Level:     -3\n\n");
}

}  // namespace
