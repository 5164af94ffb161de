#include "settings/SettingsReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/TempFolder.h"
#include "ZdException.h"
#include "settings/SettingsWriter.h"

namespace cvt {
namespace {

ConversionSettings ReadText(const TempFolder& dir, const std::string& text) {
  const std::string file = dir / "read.cvt";
  PutFile(file, text);
  return ReadSettings(file);
}

// Number keys go through the INI reader's lenient whole-number rule and come
// back as signed decimal text.
TEST(ReadSettings, NumberValues) {
  TempFolder dir;
  struct Case {
    const char* stored;
    const char* shown;
  } const cases[] = {
      {"60", "60"},     {"0x1A", "26"},  {"0X1A", "0"}, {"12abc", "0"}, {"+7", "0"},
      {"7.5", "0"},     {"  42  ", "42"}, {"4 2", "0"},  {"-3", "-3"},   {"", "0"},
      {"007", "7"},     {"\"9\"", "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ConversionSettings s = ReadText(dir, std::string("[Conversion Information]\r\nSite Column = ") + c.stored + "\r\n");
    EXPECT_EQ(s[Field::SiteCol], c.shown);
  }
}

// Text keys: blanks around the value and one pair of enclosing quotes go; keys
// match in any letter case; the first of a repeated key wins; other sections,
// other keys, comments and blank lines are ignored; LF-only files read alike.
TEST(ReadSettings, LenientIniText) {
  TempFolder dir;
  ConversionSettings s = ReadText(dir,
                                  "stray line before any section\n"
                                  "[Other]\n"
                                  "Input File Name = wrong.txt\n"
                                  "[conversion information]\n"
                                  "; a comment\n"
                                  "\n"
                                  "input file name   =   in file.txt   \n"
                                  "OUTPUT FILE NAME=\"  out.txt  \"\n"
                                  "Report File Name = \"a \"quoted\" name\"\n"
                                  "site column = 11\n"
                                  "Site Column = 99\n"
                                  "Unknown Key = 5\n"
                                  "Output Length = 60\n");
  EXPECT_EQ(s[Field::InputFile], "in file.txt");
  EXPECT_EQ(s[Field::OutputFile], "  out.txt  ");
  EXPECT_EQ(s[Field::ReportFile], "a \"quoted\" name");
  EXPECT_EQ(s[Field::SiteCol], "11");
  EXPECT_EQ(s[Field::HistCol], "0");
  EXPECT_EQ(s[Field::OutLength], "60");
}

TEST(ReadSettings, FileWithoutTheSectionGivesDefaults) {
  TempFolder dir;
  ConversionSettings s = ReadText(dir, "[Something Else]\r\nSite Column = 11\r\n");
  for (const KeyInfo& k : kKeys) EXPECT_EQ(s[k.field], k.kind == ValueKind::Text ? "" : "0") << k.key;
}

TEST(ReadSettings, WhatIsWrittenReadsBackAndEmptyNumbersAsZero) {
  TempFolder dir;
  ConversionSettings written;
  written.values = {"in.txt", "out dir/out.txt", "", "11", "", "25", "60", "31", "35", "", "70"};
  const std::string file = dir / "round.cvt";
  WriteSettings(file, written);
  ConversionSettings expected = written;
  expected[Field::HistCol] = "0";
  expected[Field::FlagsCol] = "0";
  EXPECT_EQ(ReadSettings(file), expected);
}

// Added keys read like the others when present (any letter case, lenient
// numbers) and stay unset when absent, so an older file keeps them empty.
TEST(ReadSettings, AddedKeysAreReadWhenPresentAndUnsetOtherwise) {
  TempFolder dir;
  ConversionSettings s = ReadText(dir, "[Conversion Information]\r\nreview file name = \"r.csv\"\r\n"
                                       "ID Column = 0x2A\r\nID Length = 8\r\nID2 Column = x\r\n");
  EXPECT_EQ(s[Field::ReviewFile], "r.csv");
  EXPECT_EQ(s[Field::IdCol], "42");
  EXPECT_EQ(s[Field::IdLength], "8");
  EXPECT_EQ(s[Field::Id2Col], "0");
  EXPECT_EQ(s[Field::Id2Length], "");
  EXPECT_EQ(s[Field::OnlyIfBlank], "");
  EXPECT_EQ(ReadText(dir, "[Conversion Information]\r\nonly if blank = 1\r\n")[Field::OnlyIfBlank], "1");
  for (const KeyInfo& k : kAddedKeys) EXPECT_EQ(ReadText(dir, "[Conversion Information]\r\n")[k.field], "") << k.key;
}

// The only-if-blank key: on unless it reads as 0; a file without it leaves
// the setting as it was.
TEST(ReadSettings, OnlyIfBlankIsOnUnlessZero) {
  EXPECT_EQ(OnlyIfBlankFrom("1"), std::optional<bool>(true));
  EXPECT_EQ(OnlyIfBlankFrom("0"), std::optional<bool>(false));
  EXPECT_EQ(OnlyIfBlankFrom(""), std::nullopt);
  EXPECT_EQ(OnlyIfBlankText(true), "1");
  EXPECT_EQ(OnlyIfBlankText(false), "");
}

TEST(ReadSettings, RelativeNameIsResolvedAgainstTheCurrentFolder) {
  TempFolder dir;
  PutFile(dir / "rel.cvt", "[Conversion Information]\r\nBeh Column = 25\r\n");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  ConversionSettings s = ReadSettings("rel.cvt");
  std::filesystem::current_path(before);
  EXPECT_EQ(s[Field::BehCol], "25");
}

// Reading never creates the file, and text the INI reader rejects is an error,
// not a half-filled result.
TEST(ReadSettings, UnreadableFilesRaiseAndCreateNothing) {
  TempFolder dir;
  const std::string missing = dir / "missing.cvt";
  EXPECT_THROW(ReadSettings(missing), ZdException);
  EXPECT_FALSE(std::filesystem::exists(missing));

  const std::string lone_cr = dir / "cr.cvt";
  PutFile(lone_cr, "[Conversion Information]\rSite Column = 1\r\n");
  EXPECT_THROW(ReadSettings(lone_cr), ZdException);
  EXPECT_EQ(GetFile(lone_cr), "[Conversion Information]\rSite Column = 1\r\n");
}

// Saved by an editor that starts the file with a UTF-8 byte-order mark.
TEST(ReadSettings, ByteOrderMarkAtTheStartIsSkipped) {
  TempFolder dir;
  ConversionSettings s = ReadText(dir, "\xEF\xBB\xBF[Conversion Information]\r\nInput File Name = in.txt\r\n"
                                       "Site Column = 11\r\n");
  EXPECT_EQ(s[Field::InputFile], "in.txt");
  EXPECT_EQ(s[Field::SiteCol], "11");
}

// A settings file is a dozen short lines: anything longer than the bound is
// refused by name after reading no more than the bound, a device that never
// ends included; a file of exactly the bound is read.
TEST(ReadSettings, FileLargerThanTheBoundIsRefusedByName) {
  TempFolder dir;
  const std::string header = "[Conversion Information]\nSite Column = 7\n;";
  const std::string at_bound = header + std::string(kMaxSettingsFileBytes - header.size(), 'c');
  EXPECT_EQ(ReadText(dir, at_bound)[Field::SiteCol], "7");

  const std::string big = dir / "big.cvt";
  PutFile(big, at_bound + "c");
  for (const std::string& name : {big, std::string("/dev/zero")}) {
    if (!std::filesystem::exists(name)) continue;
    try {
      ReadSettings(name);
      ADD_FAILURE() << name;
    } catch (ZdException& error) {
      EXPECT_EQ(std::string(error.GetMessage()), "File \"" + NativeName(name) +
                                                     "\" is larger than 1048576 bytes, more than a "
                                                     "file of its kind may hold.");
    }
  }
}

}  // namespace
}  // namespace cvt
