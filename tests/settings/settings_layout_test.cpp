#include "settings/SettingsLayout.h"

#include <gtest/gtest.h>

namespace cvt {
namespace {

ConversionSettings Sample() {
  ConversionSettings s;
  s.values = {"in.txt", "out.txt", "rep.txt", "11", "21", "25", "60", "31", "35", "41", "60"};
  return s;
}

TEST(SettingsLayout, TwelveCrLfLinesInTableOrder) {
  EXPECT_EQ(SettingsFileText(Sample()),
            "[Conversion Information]\r\n"
            "Input File Name = in.txt\r\n"
            "Output File Name = out.txt\r\n"
            "Report File Name = rep.txt\r\n"
            "Site Column = 11\r\n"
            "Hist Column = 21\r\n"
            "Beh Column = 25\r\n"
            "Input File Length = 60\r\n"
            "ICDO3 Hist Column = 31\r\n"
            "ICDO3 Beh Column = 35\r\n"
            "Flags Column = 41\r\n"
            "Output Length = 60\r\n");
}

// Box texts go in as they stand: an empty box leaves the separator's trailing
// space, blanks and quotes are kept, and a line feed is stored as CR LF.
TEST(SettingsLayout, ValuesAreWrittenUnchanged) {
  ConversionSettings s;
  s[Field::InputFile] = "  \"my in.txt\" ";
  s[Field::ReportFile] = "a\nb";
  const std::string text = SettingsFileText(s);
  EXPECT_NE(text.find("\r\nInput File Name =   \"my in.txt\" \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nOutput File Name = \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nReport File Name = a\r\nb\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nSite Column = \r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\r\nOutput Length = \r\n"));
}

// The added review keys follow the twelve lines, each only when it is set, so
// a file that does not use them is byte for byte what it was.
TEST(SettingsLayout, AddedKeysFollowOnlyWhenSet) {
  ConversionSettings s = Sample();
  const std::string twelveLines = SettingsFileText(s);
  s[Field::ReviewFile] = "review list.csv";
  s[Field::IdCol] = "42";
  s[Field::IdLength] = "8";
  EXPECT_EQ(SettingsFileText(s), twelveLines +
                                     "Review File Name = review list.csv\r\n"
                                     "ID Column = 42\r\n"
                                     "ID Length = 8\r\n");
  s[Field::ReviewFile] = "";
  s[Field::Id2Col] = "40";
  s[Field::Id2Length] = "2";
  EXPECT_EQ(SettingsFileText(s), twelveLines + "ID Column = 42\r\nID Length = 8\r\nID2 Column = 40\r\nID2 Length = 2\r\n");
  s[Field::OnlyIfBlank] = OnlyIfBlankText(true);
  EXPECT_TRUE(SettingsFileText(s).ends_with("ID2 Length = 2\r\nOnly If Blank = 1\r\n"));
  s[Field::OnlyIfBlank] = OnlyIfBlankText(false);
  EXPECT_TRUE(SettingsFileText(s).ends_with("ID2 Length = 2\r\n"));
}

}  // namespace
}  // namespace cvt
