/*
 * Checks how an INI section stores its name and lines, how typed getters interpret stored text,
 * and how setters add, replace or remove a key. Most tests write text with SetString and read it
 * back through a getter, so the stored string links the two halves. The table-driven tests for
 * typed values reuse one section and overwrite the same key on each pass, while SCOPED_TRACE names
 * the input that failed. Error cases go through Raised, which returns the exception so that its
 * message, module and call path can be compared.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "ZdException.h"
#include "ZdIniLine.h"
#include "ZdIniSection.h"
#include "ZdRaised.h"

namespace {

TEST(ZdIniSectionTest, NamesAreStoredInBrackets) {
  // Brackets are added only if the name does not already start with '[', so "[Kept" stays without
  // a closing one. A section built without a name reports null, not "[]".
  EXPECT_STREQ(ZdIniSection("Conversion Information").GetName(), "[Conversion Information]");
  EXPECT_STREQ(ZdIniSection("[Kept").GetName(), "[Kept");
  EXPECT_EQ(ZdIniSection().GetName(), nullptr);
}

// The first '=' splits the line, so "k==v=" gives key "k" and value "=v=". Blanks are trimmed
// before the quotes come off, which is why "  spaced  " keeps its inner blanks. A lone quote is
// not a pair and stays in the value.
TEST(ZdIniSectionTest, SplitLineTrimsAndTakesOffOnePairOfQuotes) {
  struct {
    const char* line;
    const char* key;
    const char* value;
  } const cases[] = {
      {"  Key  =  value  ", "Key", "value"},
      {"k=\"  spaced  \"", "k", "  spaced  "},
      {"k=\"\"", "k", ""},
      {"k=\"", "k", "\""},
      {"k=\"a\"b\"", "k", "a\"b"},
      {"no equals here ", "no equals here", ""},
      {"=v", "", "v"},
      {"k==v=", "k", "=v="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ZdString key, value;
    ZdIniSection::SplitLine(c.line, key, value);
    EXPECT_STREQ(key.GetCString(), c.key);
    EXPECT_STREQ(value.GetCString(), c.value);
  }
}

TEST(ZdIniSectionTest, RawLinesKeepTheirValueAsWritten) {
  // Unlike SplitLine, a ZdIniLine trims only the key; the value keeps its blanks and quotes.
  // Without '=' the value is null rather than empty, so callers must tell the two apart.
  ZdIniLine line(" Key = \"v\" ");
  EXPECT_STREQ(line.GetKey(), "Key");
  EXPECT_STREQ(line.GetValue(), " \"v\" ");
  ZdIniLine bare("alone");
  EXPECT_EQ(bare.GetValue(), nullptr);
  ZdIniSection section("S");
  // Empty and null text add no line, which leaves "a=1" at index 0.
  section.AddLine("");
  section.AddLine(nullptr);
  section.AddLine("a=1");
  EXPECT_EQ(section.GetNumLines(), 1);
  ZdIniLine* copy = section.GetLine(0)->Clone();
  EXPECT_STREQ(copy->GetValue(), "1");
  delete copy;
}

// The default -99 marks a refused value. A blank between digits refuses the whole text, yet "1-2"
// stops at the '-' and gives 1. Decimals beyond 32 bits clamp to the nearest limit, while
// 0xFFFFFFFF keeps its bit pattern and reads as -1.
TEST(ZdIniSectionTest, GetIntReadsDecimalOrLowerCaseHexOnly) {
  struct {
    const char* value;
    int32_t expected;
  } const cases[] = {
      {"12", 12},         {" 42 ", 42},          {"-5", -5},           {"0x1f", 31},
      {"0X1f", -99},      {"4 2", -99},          {"abc", -99},         {"1-2", 1},
      {"-", 0},           {"0x", -99},           {"0x1fzz", 31},       {"0xFFFFFFFF", -1},
      {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},          {"+7", -99},
  };
  ZdIniSection section("S");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    section.SetString("n", c.value);
    // The key is stored as "n" and asked for as "N", so each case also depends on lookup ignoring
    // case.
    EXPECT_EQ(section.GetInt("N", -99), c.expected);
  }
  EXPECT_EQ(section.GetInt("missing", -99), -99);
}

TEST(ZdIniSectionTest, GetBoolAcceptsTrueYesAndOne) {
  struct {
    const char* value;
    bool expected;
  } const cases[] = {
      {"true", true}, {"YES", true}, {" 1 ", true}, {"01", true}, {"1x", true},
      {"false", false}, {"no", false}, {"2", false}, {"on", false},
  };
  ZdIniSection section("S");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    section.SetString("b", c.value);
    // The default is the opposite of the expected result, so falling back to it would fail.
    // Unrecognised text such as "on" therefore means false, not the default.
    EXPECT_EQ(section.GetBool("b", !c.expected), c.expected);
  }
  EXPECT_TRUE(section.GetBool("missing", true));
}

TEST(ZdIniSectionTest, BinaryStringsAreUpperCaseHexPairs) {
  ZdIniSection section("S");
  char buffer[3] = {'x', 'x', 'x'};
  section.SetString("h", "0A1");
  // "0A" gives one byte, the unpaired "1" adds none, and the rest of the buffer is zero. The
  // explicit length keeps std::string from stopping at the first NUL.
  EXPECT_EQ(std::string(section.GetBinaryString("h", buffer, 3, '*'), 3), std::string("\x0A\0\0", 3));
  section.SetString("h", "0a");
  EXPECT_STREQ(Raised([&] { section.GetBinaryString("h", buffer, 3, '*'); }).GetMessage(), "Invalid binary string");
  // Three decoded bytes do not fit in a buffer of three, because one place is kept for the
  // terminator.
  section.SetString("h", "0A0B0C");
  EXPECT_STREQ(Raised([&] { section.GetBinaryString("h", buffer, 3, '*'); }).GetMessage(),
               "sReturn string not big enough");
  EXPECT_EQ(std::string(section.GetBinaryString("none", buffer, 3, '*'), 3), std::string("**\0", 3));
  section.GetBinaryString("none", buffer, 0, '*');  // no room: writes nothing

  // The data starts with a NUL, so its length has to be passed.
  section.SetBinaryString("h", "\x00\xAB\x7F", 3);
  EXPECT_STREQ(section.GetString("h", nullptr), "00AB7F");
}

TEST(ZdIniSectionTest, SetStringWithAnEmptyValueRemovesTheKey) {
  ZdIniSection section("S");
  // Removing a key that is not there raises nothing and adds no line.
  section.SetString("gone", "");
  EXPECT_EQ(section.GetNumLines(), 0);
  section.SetString("k", "1");
  section.SetString("K", "2");
  EXPECT_EQ(section.GetNumLines(), 1);
  EXPECT_STREQ(section.GetString("k", "d"), "2");
  section.SetString("K", "");
  EXPECT_EQ(section.GetNumLines(), 0);
  EXPECT_STREQ(section.GetString("k", "d"), "d");
  // With a null default, a missing key reads as an empty string, not as null.
  EXPECT_STREQ(section.GetString("k", nullptr), "");
  section.SetInt("i", -3);
  section.SetBool("b", false);
  EXPECT_STREQ(section.GetString("i", nullptr), "-3");
  EXPECT_STREQ(section.GetString("b", nullptr), "false");
}

TEST(ZdIniSectionTest, GetStringIntoABufferCutsAndTerminates) {
  ZdIniSection section("S");
  section.SetString("k", "abcdef");
  // Room for three characters and the terminator, so "abcdef" is cut to "abc".
  char buffer[4];
  EXPECT_STREQ(section.GetString("k", nullptr, buffer, sizeof buffer), "abc");
  EXPECT_STREQ(section.GetString("none", "xy", buffer, sizeof buffer), "xy");
  EXPECT_EQ(section.GetString("k", nullptr, buffer, 0), buffer);
}

TEST(ZdIniSectionTest, CopiesAreDeep) {
  ZdIniSection section("S");
  section.SetString("k", "v");
  section.SetLoaded(true);
  ZdIniSection* copy = section.Clone();
  section.SetString("k", "changed");
  EXPECT_STREQ(copy->GetString("k", nullptr), "v");
  EXPECT_STREQ(copy->GetName(), "[S]");
  EXPECT_TRUE(copy->GetLoaded());
  delete copy;
}

TEST(ZdIniSectionTest, IndexOutOfRangeNamesTheVector) {
  ZdIniSection section("S");
  ZdException error = Raised([&] { section.GetLine(0); });
  // The upper bound printed is the line count minus one, hence -1 for an empty section.
  EXPECT_STREQ(error.GetMessage(), "Index 0 out of range; array is from 0 to -1");
  EXPECT_STREQ(error.GetModule(), "ZdVector");
  EXPECT_STREQ(error.GetCallPath(), "GetLine() of ZdIniSection");
}

}  // namespace
