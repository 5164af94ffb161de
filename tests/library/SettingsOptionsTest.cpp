// The options of a request and the settings file that fills those left out,
// through the library's one reader of options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "library/IcdConvert.h"
#include "settings/SettingsLayout.h"

namespace {

cvt::ConversionSettings FileValues() {
  cvt::ConversionSettings s;
  s.values = {"in.txt", "out.txt", "rep.txt", "11", "21", "25", "60", "31", "35", "0", "-3"};
  return s;
}

class SettingsOptions : public ::testing::Test {
 protected:
  // Reads the options with --settings naming a file of these values.
  icd::OptionsRead Read(const cvt::ConversionSettings& file, std::vector<icd::Option> options,
                        const icd::OptionSpelling& spelling = {}) {
    PutFile(folder / "a.cvt", cvt::SettingsFileText(file));
    options.insert(options.begin(), {"settings", folder / "a.cvt"});
    return icd::ReadOptions(options, spelling);
  }

  icd::Request Taken(const cvt::ConversionSettings& file, std::vector<icd::Option> options) {
    const icd::OptionsRead read = Read(file, std::move(options));
    EXPECT_EQ(read.status, icd::Status::kCompleted) << read.message;
    return read.request;
  }

  TempFolder folder;
};

// Every value the options leave out comes from the file as it stands; options
// given win; the conversion column is the options' own.
TEST_F(SettingsOptions, FileFillsWhatTheOptionsLeaveOut) {
  const icd::Request r = Taken(FileValues(), {{"output", "mine.txt"}, {"hist-col", "22"}, {"conversion-col", "46"},
                                              {"only-if-blank", ""}});
  EXPECT_EQ(r.input, "in.txt");
  EXPECT_EQ(r.output, "mine.txt");
  EXPECT_EQ(r.report, "rep.txt");
  EXPECT_EQ(r.siteCol, "11");
  EXPECT_EQ(r.histCol, "22");
  EXPECT_EQ(r.behCol, "25");
  EXPECT_EQ(r.inLength, "60");
  EXPECT_EQ(r.icd3HistCol, "31");
  EXPECT_EQ(r.icd3BehCol, "35");
  EXPECT_EQ(r.flagsCol, "0");
  EXPECT_EQ(r.outLength, "-3");  // passed on as the window would; the run refuses it
  EXPECT_EQ(r.conversionCol, "46");
  EXPECT_TRUE(r.onlyIfBlank);
}

// "Only If Blank" turns the option on (or, "0", leaves it off); the option
// given turns it on whatever the file says.
TEST_F(SettingsOptions, OnlyIfBlankComesFromTheFileUnlessGiven) {
  const struct {
    const char* value;
    bool given;
    bool on;
  } cases[] = {{"", false, false}, {"1", false, true}, {"0", false, false}, {"0", true, true}, {"", true, true}};
  for (const auto& c : cases) {
    cvt::ConversionSettings file = FileValues();
    file[cvt::Field::OnlyIfBlank] = c.value;
    std::vector<icd::Option> options;
    if (c.given) options.push_back({"only-if-blank", ""});
    EXPECT_EQ(Taken(file, options).onlyIfBlank, c.on) << "'" << c.value << "', given " << c.given;
  }
}

// A file name missing from both is required, named as the front end spells it.
TEST_F(SettingsOptions, FileNameMissingFromBothIsRequired) {
  cvt::ConversionSettings file = FileValues();
  file[cvt::Field::ReportFile] = "";
  const icd::OptionsRead missing = Read(file, {});
  EXPECT_EQ(missing.status, icd::Status::kBadUsage);
  EXPECT_EQ(missing.message, "--report is required: the settings file has no \"Report File Name\"");
  EXPECT_EQ(Read(file, {}, {"", '_', "=True", "='", "'"}).message,
            "report is required: the settings file has no \"Report File Name\"");
  EXPECT_EQ(Taken(file, {{"report", "r.txt"}}).report, "r.txt");
}

// The review file and the ID columns come from the file when it sets them;
// an option given wins, and a file without them leaves them unset.
TEST_F(SettingsOptions, ReviewFileAndIdColumnsComeFromTheFileWhenSet) {
  cvt::ConversionSettings file = FileValues();
  file[cvt::Field::ReviewFile] = "review.csv";
  file[cvt::Field::IdCol] = "42";
  file[cvt::Field::IdLength] = "8";
  file[cvt::Field::Id2Col] = "40";
  file[cvt::Field::Id2Length] = "2";
  const icd::Request r = Taken(file, {{"id2-col", "50"}});
  EXPECT_EQ(r.review, "review.csv");
  EXPECT_EQ(r.idCol, "42");
  EXPECT_EQ(r.idLength, "8");
  EXPECT_EQ(r.id2Col, "50");
  EXPECT_EQ(r.id2Length, "2");

  const icd::Request plain = Taken(FileValues(), {});
  EXPECT_EQ(plain.review, "");
  EXPECT_EQ(plain.idCol, "0");
}

TEST(ReadOptions, WithoutSettingsEveryRequiredOptionIsStillNeeded) {
  EXPECT_EQ(icd::ReadOptions(std::vector<icd::Option>{{"input", "in.txt"}}).message, "--output is required");
  EXPECT_EQ(icd::ReadOptions(std::vector<icd::Option>{{"settings", ""}}).message, "--settings needs a file name");
}

// A settings file saved for delimited text gives the format, the separator and
// the column names; an option given wins; a separator that is none of the
// three is refused.
TEST_F(SettingsOptions, DelimitedTextNamesComeFromTheFile) {
  cvt::ConversionSettings file = FileValues();
  file[cvt::Field::RecordFormat] = "csv";
  file[cvt::Field::Separator] = "semicolon";
  file[cvt::Field::SiteField] = "Site";
  file[cvt::Field::ICD3BehField] = "Beh3";
  const icd::Request r = Taken(file, {{"site-field", "Topography"}});
  EXPECT_EQ(r.format, "csv");
  EXPECT_EQ(r.separator, "semicolon");
  EXPECT_EQ(r.siteField, "Topography");
  EXPECT_EQ(r.icd3BehField, "Beh3");
  EXPECT_EQ(r.histField, "");

  file[cvt::Field::Separator] = "pipe";
  EXPECT_EQ(Read(file, {}).message,
            "the settings file's \"Separator\" must be comma, semicolon or tab, not 'pipe'");
}

}  // namespace
