// The record format choice: found in the input group, NAACCR XML disables the
// column and length boxes, runs with the file names alone, offers XML files
// to Browse, and is kept in settings files under a key of its own.
#include <filesystem>

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "FormFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class RecordFormatTest : public FormTest {
 protected:
  void Choose(vcl::TRadioButton* button) { desktop::Click(button); }
  void Click(vcl::TMenuItem* item) { desktop::Choose(item); }

  std::vector<vcl::TEdit*> FixedWidthBoxes() const {
    return {form->ebSiteCol,    form->ebHistCol,    form->ebBehCol,   form->ebInLength, form->ebICD3HistCol,
            form->ebICD3BehCol, form->ebConversion, form->ebFlagsCol, form->ebOutLength};
  }
  int EnabledBoxes() const {
    int enabled = 0;
    for (vcl::TEdit* box : FixedWidthBoxes()) enabled += box->Enabled();
    return enabled;
  }

  TempFolder folder;
};

TEST_F(RecordFormatTest, NaaccrXmlDisablesTheColumnsAndLengthsAndFixedWidthBringsThemBack) {
  EXPECT_TRUE(form->rbFixedWidth->Checked());
  EXPECT_EQ(form->GroupBox4->Caption(), "Record Format");
  EXPECT_EQ(EnabledBoxes(), 9);
  form->ebSiteCol->Text = "11";
  Choose(form->rbNaaccrXml);
  EXPECT_TRUE(form->rbNaaccrXml->Checked());
  EXPECT_FALSE(form->rbFixedWidth->Checked());
  EXPECT_EQ(EnabledBoxes(), 0);
  EXPECT_TRUE(form->ebInputFile->Enabled() && form->ebOutputFile->Enabled() && form->ebReportFile->Enabled());
  EXPECT_TRUE(form->cbSkip->Enabled());
  Choose(form->rbFixedWidth);
  EXPECT_EQ(EnabledBoxes(), 9);
  EXPECT_EQ(form->ebSiteCol->Text(), "11");  // kept while it did not apply
}

// As on any dialog, the arrow keys move the choice within the group.
TEST_F(RecordFormatTest, ArrowKeysMoveTheChoice) {
  form->Show();
  desktop::Press(form->rbFixedWidth, desktop::Key::Down);
  EXPECT_TRUE(form->rbNaaccrXml->Checked());
  EXPECT_FALSE(form->rbFixedWidth->Checked());
  EXPECT_EQ(desktop::Focused(form.get()), "rbNaaccrXml");
  EXPECT_EQ(EnabledBoxes(), 0);  // as when it is clicked
  desktop::Press(form->rbNaaccrXml, desktop::Key::Up);
  EXPECT_TRUE(form->rbFixedWidth->Checked());
  EXPECT_EQ(EnabledBoxes(), 9);
}

TEST_F(RecordFormatTest, RunsANaaccrXmlFileWithTheFileNamesAlone) {
  const std::string input = folder / "in.xml";
  PutFile(input, "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Patient><Tumor>"
                 "<Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">8500</Item>"
                 "<Item naaccrId=\"behaviorIcdO2\">3</Item><Item naaccrId=\"histologicTypeIcdO3\">8000</Item>"
                 "</Tumor></Patient></NaaccrData>");
  Choose(form->rbNaaccrXml);
  form->ebInputFile->Text = input;
  form->ebOutputFile->Text = folder / "out.xml";
  form->ebReportFile->Text = folder / "report.txt";
  form->cbSkip->Checked = true;  // the ICD-O-3 histology is there: passed through
  desktop::Click(form->pbRun);
  EXPECT_EQ(host.Boxes(), (std::vector<std::pair<std::string, std::string>>{{"Finished", "Convert"}}));
  EXPECT_EQ(GetFile(folder / "out.xml"), GetFile(input));
  EXPECT_THAT(GetFile(folder / "report.txt"), HasSubstr("Records read from input file:                   1\r\n"));

  form->cbSkip->Checked = false;
  desktop::Click(form->pbRun);
  EXPECT_THAT(GetFile(folder / "out.xml"),
              HasSubstr("<Item naaccrId=\"histologicTypeIcdO3\">8500</Item><Item naaccrId=\"behaviorCodeIcdO3\">3"));
}

// Fixed-width records chosen for a NAACCR XML or delimited-text input: the
// window says what the input is and offers to switch; No runs nothing (the
// XML is never converted as records of 60 bytes), Yes switches and converts.
TEST_F(RecordFormatTest, AnInputOfAnotherFormatIsNeverConvertedAsTheChosenOne) {
  struct Case {
    const char* file;
    std::string input;
    vcl::TRadioButton* TfrmConvert::*switchedTo;
    const char* converted;  // found in the output after the switch
  } const cases[] = {
      {"in.xml",
       "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Patient><Tumor><Item naaccrId=\"primarySite\">C500</Item>"
       "<Item naaccrId=\"histologyIcdO2\">8500</Item><Item naaccrId=\"behaviorIcdO2\">3</Item></Tumor></Patient>"
       "</NaaccrData>",
       &TfrmConvert::rbNaaccrXml, "<Item naaccrId=\"histologicTypeIcdO3\">8500</Item>"},
      {"in.csv", "primarySite,histologyIcdO2,behaviorIcdO2\r\nC500,8500,3\r\n", &TfrmConvert::rbDelimitedText,
       "C500,8500,3,8500,3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Choose(form->rbFixedWidth);
    for (auto [box, text] : {std::pair{form->ebSiteCol, "11"}, {form->ebHistCol, "21"}, {form->ebBehCol, "25"},
                             {form->ebInLength, "60"}, {form->ebICD3HistCol, "31"}, {form->ebICD3BehCol, "35"},
                             {form->ebOutLength, "60"}})
      box->Text = text;
    PutFile(folder / c.file, c.input);
    form->ebInputFile->Text = folder / c.file;
    form->ebOutputFile->Text = folder / "out";
    form->ebReportFile->Text = folder / "report.txt";
    host.messages.clear();
    desktop::Click(form->pbRun);  // No
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(host.messages[0].text, HasSubstr(", not fixed-width records."));
    EXPECT_FALSE(std::filesystem::exists(folder / "out"));
    EXPECT_TRUE(form->rbFixedWidth->Checked());

    host.yesNoAnswers.push_back(vcl::IDYES);
    desktop::Click(form->pbRun);
    EXPECT_TRUE((form.get()->*c.switchedTo)->Checked());
    EXPECT_EQ(host.messages.back().text, "Finished");
    EXPECT_THAT(GetFile(folder / "out"), HasSubstr(c.converted));
    std::filesystem::remove(folder / "out");
  }
}

TEST_F(RecordFormatTest, BrowseOffersNaaccrXmlFilesForInputAndOutput) {
  Choose(form->rbNaaccrXml);
  for (vcl::TButton* browse : {form->pbInputBrowse, form->pbOutputBrowse, form->pbReportBrowse})
    desktop::Click(browse);
  ASSERT_EQ(host.dialogs.size(), 3u);
  const std::string xml = "NAACCR XML (*.xml;*.xml.gz)|*.xml;*.xml.gz|All Files (*.*)|*.*";
  EXPECT_EQ(host.dialogs[0].setup.Filter, xml);
  EXPECT_EQ(host.dialogs[1].setup.Filter, xml);
  EXPECT_EQ(host.dialogs[2].setup.Filter, "All Files (*.*)|*.*");
}

// The choice is saved only when it is NAACCR XML, so a fixed-width settings
// file is what it always was; a file without the key opens as fixed-width.
TEST_F(RecordFormatTest, SettingsFilesKeepTheChoiceUnderTheirOwnKey) {
  const std::string xmlSettings = folder / "xml.cvt", fixedSettings = folder / "fixed.cvt";
  Choose(form->rbNaaccrXml);
  host.answers = {xmlSettings};
  Click(form->SaveAs);
  EXPECT_THAT(GetFile(xmlSettings), HasSubstr("\r\nOutput Length = \r\nRecord Format = naaccr-xml\r\n"));

  Choose(form->rbFixedWidth);
  host.answers = {fixedSettings};
  Click(form->SaveAs);
  EXPECT_THAT(GetFile(fixedSettings), Not(HasSubstr("Record Format")));

  host.answers = {xmlSettings};
  Click(form->Open);
  EXPECT_TRUE(form->rbNaaccrXml->Checked());
  EXPECT_EQ(EnabledBoxes(), 0);
  host.answers = {fixedSettings};
  Click(form->Open);
  EXPECT_TRUE(form->rbFixedWidth->Checked());
  EXPECT_EQ(EnabledBoxes(), 9);

  Choose(form->rbNaaccrXml);
  Click(form->Clear);
  EXPECT_TRUE(form->rbFixedWidth->Checked());
}

}  // namespace
