#include "cli/SettingsOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

cvt::ConversionSettings FileValues() {
  cvt::ConversionSettings s;
  s.values = {"in.txt", "out.txt", "rep.txt", "11", "21", "25", "60", "31", "35", "0", "-3"};
  return s;
}

ConvertOptionsResult Parse(std::vector<std::string> arguments) {
  ConvertOptionsResult parsed = ParseConvertOptions(arguments);
  EXPECT_TRUE(parsed.ok) << parsed.error;
  return parsed;
}

// Every value the command line leaves out comes from the file as it stands;
// options given win; the conversion column is the command line's own.
TEST(TakeSettings, FileFillsWhatTheCommandLineLeavesOut) {
  ConvertOptionsResult parsed = Parse({"--settings", "a.cvt", "--output", "mine.txt", "--hist-col=22",
                                       "--conversion-col", "46", "--only-if-blank"});
  EXPECT_EQ(TakeSettings(FileValues(), parsed), "");
  const ConvertOptions& o = parsed.options;
  EXPECT_EQ(o.input, "in.txt");
  EXPECT_EQ(o.output, "mine.txt");
  EXPECT_EQ(o.report, "rep.txt");
  EXPECT_EQ(o.siteCol, "11");
  EXPECT_EQ(o.histCol, "22");
  EXPECT_EQ(o.behCol, "25");
  EXPECT_EQ(o.inLength, "60");
  EXPECT_EQ(o.icd3HistCol, "31");
  EXPECT_EQ(o.icd3BehCol, "35");
  EXPECT_EQ(o.flagsCol, "0");
  EXPECT_EQ(o.outLength, "-3");  // passed on as the window would; the run refuses it
  EXPECT_EQ(o.conversionCol, "46");
  EXPECT_TRUE(o.onlyIfBlank);
}

// "Only If Blank" turns the option on (or, "0", leaves it off); the option on
// the command line turns it on whatever the file says.
TEST(TakeSettings, OnlyIfBlankComesFromTheFileUnlessGiven) {
  const struct {
    const char* value;
    bool given;
    bool on;
  } cases[] = {{"", false, false}, {"1", false, true}, {"0", false, false}, {"0", true, true}, {"", true, true}};
  for (const auto& c : cases) {
    cvt::ConversionSettings file = FileValues();
    file[cvt::Field::OnlyIfBlank] = c.value;
    ConvertOptionsResult parsed =
        c.given ? Parse({"--settings", "a.cvt", "--only-if-blank"}) : Parse({"--settings", "a.cvt"});
    EXPECT_EQ(TakeSettings(file, parsed), "");
    EXPECT_EQ(parsed.options.onlyIfBlank, c.on) << "'" << c.value << "', given " << c.given;
  }
}

TEST(TakeSettings, FileNameMissingFromBothIsRequired) {
  cvt::ConversionSettings file = FileValues();
  file[cvt::Field::ReportFile] = "";
  ConvertOptionsResult parsed = Parse({"--settings", "a.cvt"});
  EXPECT_EQ(TakeSettings(file, parsed), "--report is required: the settings file has no \"Report File Name\"");

  ConvertOptionsResult given = Parse({"--settings", "a.cvt", "--report", "r.txt"});
  EXPECT_EQ(TakeSettings(file, given), "");
  EXPECT_EQ(given.options.report, "r.txt");
}

// The review file and the ID columns come from the file when it sets them;
// an option given wins, and a file without them leaves them unset.
TEST(TakeSettings, ReviewFileAndIdColumnsComeFromTheFileWhenSet) {
  cvt::ConversionSettings file = FileValues();
  file[cvt::Field::ReviewFile] = "review.csv";
  file[cvt::Field::IdCol] = "42";
  file[cvt::Field::IdLength] = "8";
  file[cvt::Field::Id2Col] = "40";
  file[cvt::Field::Id2Length] = "2";
  ConvertOptionsResult parsed = Parse({"--settings", "a.cvt", "--id2-col", "50"});
  EXPECT_EQ(TakeSettings(file, parsed), "");
  EXPECT_EQ(parsed.options.review, "review.csv");
  EXPECT_EQ(parsed.options.idCol, "42");
  EXPECT_EQ(parsed.options.idLength, "8");
  EXPECT_EQ(parsed.options.id2Col, "50");
  EXPECT_EQ(parsed.options.id2Length, "2");

  ConvertOptionsResult plain = Parse({"--settings", "a.cvt"});
  EXPECT_EQ(TakeSettings(FileValues(), plain), "");
  EXPECT_EQ(plain.options.review, "");
  EXPECT_EQ(plain.options.idCol, "0");
}

TEST(TakeSettings, WithoutSettingsEveryRequiredOptionIsStillNeeded) {
  EXPECT_EQ(ParseConvertOptions({"--input", "in.txt"}).error, "--output is required");
  EXPECT_EQ(ParseConvertOptions({"--settings="}).error, "--settings needs a file name");
}

}  // namespace

// A settings file saved for delimited text gives the format, the separator and
// the column names; an option given wins; a separator that is none of the
// three is refused.
TEST(TakeSettings, DelimitedTextNamesComeFromTheFile) {
  cvt::ConversionSettings file = FileValues();
  file[cvt::Field::RecordFormat] = "csv";
  file[cvt::Field::Separator] = "semicolon";
  file[cvt::Field::SiteField] = "Site";
  file[cvt::Field::ICD3BehField] = "Beh3";
  ConvertOptionsResult parsed = Parse({"--settings", "a.cvt", "--site-field", "Topography"});
  EXPECT_EQ(TakeSettings(file, parsed), "");
  EXPECT_EQ(parsed.options.format, "csv");
  EXPECT_EQ(parsed.options.separator, "semicolon");
  EXPECT_EQ(parsed.options.siteField, "Topography");
  EXPECT_EQ(parsed.options.icd3BehField, "Beh3");
  EXPECT_EQ(parsed.options.histField, "");

  file[cvt::Field::Separator] = "pipe";
  ConvertOptionsResult refused = Parse({"--settings", "a.cvt"});
  EXPECT_EQ(TakeSettings(file, refused), "the settings file's \"Separator\" must be comma, semicolon or tab, not 'pipe'");
}
