// Delimited text in the window: the column boxes take column names (and give
// them back the fixed-width numbers when that format is chosen again), a run
// converts a CSV file with the names given, and settings files keep the names
// under keys of their own.
#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "FormFixture.h"
#include "ReviewForm.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class DelimitedTextTest : public FormTest {
 protected:
  std::vector<vcl::TEdit*> ColumnBoxes() const {
    return {form->ebSiteCol,    form->ebHistCol,  form->ebBehCol,    form->ebICD3HistCol,
            form->ebICD3BehCol, form->ebFlagsCol, form->ebConversion};
  }

  TempFolder folder;
};

TEST_F(DelimitedTextTest, ColumnBoxesTakeNamesAndEachFormatKeepsItsOwnTexts) {
  EXPECT_FALSE(form->cbSeparator->Enabled());
  for (vcl::TEdit* box : ColumnBoxes()) desktop::Type(box, "12");
  desktop::Type(form->ebInLength, "60");
  desktop::Click(form->rbDelimitedText);
  EXPECT_TRUE(form->cbSeparator->Enabled());
  EXPECT_FALSE(form->ebInLength->Enabled());
  EXPECT_FALSE(form->ebOutLength->Enabled());
  for (vcl::TEdit* box : ColumnBoxes()) {
    SCOPED_TRACE(box->Name());
    EXPECT_TRUE(box->Enabled());
    EXPECT_EQ(box->Text(), "");
    desktop::Type(box, "Site 2-b");
    EXPECT_EQ(box->Text(), "Site 2-b");
  }
  // The review window's ID boxes stay numeric.
  desktop::Type(form->frmReview->ebIdCol, "1a");
  EXPECT_EQ(form->frmReview->ebIdCol->Text(), "1");

  desktop::Click(form->rbNaaccrXml);
  for (vcl::TEdit* box : ColumnBoxes()) EXPECT_FALSE(box->Enabled());
  desktop::Click(form->rbFixedWidth);
  EXPECT_FALSE(form->cbSeparator->Enabled());
  for (vcl::TEdit* box : ColumnBoxes()) {
    EXPECT_EQ(box->Text(), "12");
    desktop::Type(box, "x3");
    EXPECT_EQ(box->Text(), "123");  // digits only again
  }
  EXPECT_EQ(form->ebInLength->Text(), "60");
  desktop::Click(form->rbDelimitedText);
  EXPECT_EQ(form->ebSiteCol->Text(), "Site 2-b");
}

// Each box is titled for what it holds: a column name, whose NAACCR name an
// empty box shows; fixed-width records get back the captions they always had.
TEST_F(DelimitedTextTest, LabelsAndHintsNameColumnsAndTheirNaaccrNames) {
  struct Case {
    vcl::TLabel* label;
    vcl::TEdit* box;
    std::string fixedWidth, names, hint;
  } const cases[] = {
      {form->Label2, form->ebSiteCol, "ICD-O-2 Topology Start Column (4 characters):", "ICD-O-2 Site Column Name:",
       "primarySite"},
      {form->Label3, form->ebHistCol, "ICD-O-2 Histology Start Column (4 characters):",
       "ICD-O-2 Histology Column Name:", "histologyIcdO2"},
      {form->Label4, form->ebBehCol, "ICD-O-2 Behavior Column (1 character):", "ICD-O-2 Behavior Column Name:",
       "behaviorIcdO2"},
      {form->Label7, form->ebICD3HistCol, "ICD-O-3 Histology Start Column (4 characters):",
       "ICD-O-3 Histology Column Name:", "histologicTypeIcdO3"},
      {form->Label8, form->ebICD3BehCol, "ICD-O-3 Behavior Column (1 character):", "ICD-O-3 Behavior Column Name:",
       "behaviorCodeIcdO3"},
      {form->Label13, form->ebConversion, "ICD-O-3 Conversion Flag  Column (1 character)::",
       "ICD-O-3 Conversion Flag Column Name:", "icdO3ConversionFlag"},
      {form->Label9, form->ebFlagsCol, "Conversion Flags Start Column (4 characters):", "Conversion Flags Column Name:",
       ""},
      {form->Label14, nullptr, "Optional - use 0 or blank if not desired.", "Optional - leave empty if not wanted.", ""},
      {form->Label12, nullptr, "Optional - use 0 or blank if not desired.", "Optional - leave empty if not wanted.", ""},
  };
  for (vcl::TRadioButton* format : {form->rbDelimitedText, form->rbNaaccrXml, form->rbFixedWidth}) {
    desktop::Click(format);
    const bool names = format == form->rbDelimitedText;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.fixedWidth);
      EXPECT_EQ(desktop::Shown(c.label), names ? c.names : c.fixedWidth);
      if (c.box != nullptr) {
        EXPECT_EQ(desktop::Hint(c.box), names ? c.hint : "");
      }
    }
  }
}

// 0 names no column ("0 or blank" was how the fixed-width boxes said "none"):
// Run refuses it, saying what an empty box does, with the focus on the box.
TEST_F(DelimitedTextTest, ZeroIsNoColumnName) {
  PutFile(folder / "in.csv", "primarySite,histologyIcdO2\r\nC509,8120/0\r\n");
  desktop::Click(form->rbDelimitedText);
  form->ebInputFile->Text = folder / "in.csv";
  form->ebOutputFile->Text = folder / "out.csv";
  form->ebReportFile->Text = folder / "report.txt";
  form->Show();
  const std::pair<vcl::TEdit*, std::string> cases[] = {
      {form->ebSiteCol, "ICD-O-2 Site Column Name cannot be 0: leave it empty to take primarySite."},
      {form->ebConversion, "ICD-O-3 Conversion Flag Column Name cannot be 0: leave it empty to take icdO3ConversionFlag."},
      {form->ebFlagsCol, "Conversion Flags Column Name cannot be 0: leave it empty if not wanted."},
  };
  for (const auto& [box, message] : cases) {
    host.messages.clear();
    box->Text = " 0 ";
    desktop::Click(form->pbRun);
    EXPECT_EQ(host.Boxes(), (std::vector<std::pair<std::string, std::string>>{{message, "Error!"}}));
    EXPECT_EQ(desktop::Focused(form.get()), box->Name());
    EXPECT_FALSE(std::filesystem::exists(folder / "out.csv"));
    box->Text = "";
  }
}

TEST_F(DelimitedTextTest, RunsACsvFileWithTheColumnsNamed) {
  PutFile(folder / "in.csv", "Case;Site;Morph\r\nP1;C50.9;8120/0\r\n");
  desktop::Click(form->rbDelimitedText);
  form->ebInputFile->Text = folder / "in.csv";
  form->ebOutputFile->Text = folder / "out.csv";
  form->ebReportFile->Text = folder / "report.txt";
  desktop::Type(form->ebSiteCol, "site");
  desktop::Type(form->ebHistCol, "Morph");
  desktop::Type(form->ebICD3HistCol, "ICD-O-3");
  desktop::Type(form->ebICD3BehCol, "ICD-O-3");
  desktop::Type(form->ebFlagsCol, "Flags");
  desktop::Pick(form->cbSeparator, 2);  // semicolon
  desktop::Click(form->pbRun);
  ASSERT_FALSE(host.Boxes().empty());
  EXPECT_EQ(host.Boxes()[0], (std::pair<std::string, std::string>{
                                 "Finished\n1 record needs review: see Review > Records for Review...", "Convert"}));
  EXPECT_EQ(GetFile(folder / "out.csv"), "Case;Site;Morph;ICD-O-3;Flags\r\nP1;C50.9;8120/0;8120/1;1000\r\n");
  EXPECT_THAT(GetFile(folder / "report.txt"), HasSubstr("Hand review = 1:                                1\r\n"));

  // The separator chosen is the one used: a comma finds one column only.
  desktop::Pick(form->cbSeparator, 1);
  host.messages.clear();
  desktop::Click(form->pbRun);
  ASSERT_FALSE(host.Boxes().empty());
  EXPECT_THAT(host.Boxes()[0].second, HasSubstr("the header has no column \"site\""));
}

// The names are kept under keys of their own, the fixed-width columns under
// theirs; a file saved for fixed-width records holds no delimited-text key.
TEST_F(DelimitedTextTest, SettingsFilesKeepTheNamesAndTheSeparator) {
  const std::string csvSettings = folder / "csv.cvt", fixedSettings = folder / "fixed.cvt";
  desktop::Type(form->ebSiteCol, "11");
  host.answers = {fixedSettings};
  desktop::Choose(form->SaveAs);
  EXPECT_THAT(GetFile(fixedSettings), Not(HasSubstr("Field")));

  desktop::Click(form->rbDelimitedText);
  desktop::Type(form->ebSiteCol, "Primary Site");
  desktop::Type(form->ebICD3BehCol, "beh3");
  desktop::Pick(form->cbSeparator, 3);
  host.answers = {csvSettings};
  desktop::Choose(form->SaveAs);
  const std::string saved = GetFile(csvSettings);
  EXPECT_THAT(saved, HasSubstr("\r\nSite Column = 11\r\n"));
  EXPECT_THAT(saved, HasSubstr("\r\nRecord Format = csv\r\nSeparator = tab\r\nSite Field = Primary Site\r\n"
                               "ICDO3 Beh Field = beh3\r\n"));

  desktop::Choose(form->Clear);
  EXPECT_TRUE(form->rbFixedWidth->Checked());
  EXPECT_EQ(form->ebSiteCol->Text(), "");
  host.answers = {csvSettings};
  desktop::Choose(form->Open);
  EXPECT_TRUE(form->rbDelimitedText->Checked());
  EXPECT_EQ(form->ebSiteCol->Text(), "Primary Site");
  EXPECT_EQ(form->ebICD3BehCol->Text(), "beh3");
  EXPECT_EQ(form->cbSeparator->ItemIndex(), 3);
  desktop::Click(form->rbFixedWidth);
  EXPECT_EQ(form->ebSiteCol->Text(), "11");
}

}  // namespace
