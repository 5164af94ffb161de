// The preview window, through the window system: Review > Preview... and its
// shortcut open it on the settings as they stand, its table holds the rows
// with the codes marked in the record's bytes, Refresh follows the settings,
// and what cannot be read or looks wrong is shown in it, never in a box.
#include <gmock/gmock.h>

#include "FormFixture.h"
#include "PreviewForm.h"

namespace {

const std::string kExamples = ICD_EXAMPLES;

class PreviewWindowTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    const std::pair<vcl::TEdit*, const char*> fields[] = {
        {form->ebInputFile, ""},       {form->ebSiteCol, "11"},     {form->ebHistCol, "21"},
        {form->ebBehCol, "25"},        {form->ebInLength, "60"},    {form->ebICD3HistCol, "31"},
        {form->ebICD3BehCol, "35"},    {form->ebFlagsCol, "41"},    {form->ebOutLength, "60"},
    };
    for (const auto& [field, text] : fields) field->Text = text;
    form->ebInputFile->Text = " " + kExamples + "/sample.txt ";  // trimmed as Run trims it
  }

  TfrmPreview* preview() const { return form->frmPreview; }
  vcl::TVirtualGrid* Records() const { return preview()->grRecords; }

  // The column of the records table titled so (a two-line title read as one).
  int Column(const std::string& title) const {
    const int columns = static_cast<int>(preview()->Shown().columns.size());
    for (int column = 0; column < columns; ++column) {
      std::string shown = desktop::ColumnTitle(Records(), column);
      std::replace(shown.begin(), shown.end(), '\n', ' ');
      if (shown == title) return column;
    }
    ADD_FAILURE() << "no column " << title;
    return 0;
  }

  std::vector<std::string> Notes() const {
    std::vector<std::string> notes;
    for (int row = 0; row < desktop::RowCount(preview()->grNotes); ++row)
      notes.push_back(desktop::Cell(preview()->grNotes, row, 0));
    return notes;
  }
};

TEST_F(PreviewWindowTest, MenuCommandShowsTheRecordsWithTheirCodesMarked) {
  desktop::Choose(form->Preview1);
  ASSERT_TRUE(preview()->GetVisible());
  EXPECT_EQ(desktop::Title(preview()), "Preview");
  EXPECT_EQ(desktop::RowCount(Records()), 36);
  EXPECT_EQ(desktop::Cell(Records(), 0, Column("Site")), "C500");
  EXPECT_EQ(desktop::Cell(Records(), 0, Column("Site Bytes")), "000001[C500]······");
  EXPECT_EQ(desktop::Cell(Records(), 0, Column("Histology Bytes")), "······[8500]3·····");
  EXPECT_EQ(desktop::Cell(Records(), 13, Column("Reason")), "hand review 1: confirm the proposed ICD-O-3 code");
  EXPECT_THAT(desktop::Shown(preview()->lbShown),
              ::testing::StartsWith("Records 1 to 36 of " + kExamples + "/sample.txt (fixed-width records)"));
  EXPECT_THAT(Notes(), ::testing::IsEmpty());
  EXPECT_TRUE(host.messages.empty());
}

// Ctrl+P opens it from any field; after the site column is moved one off,
// Refresh shows the shifted bytes and the warning.
TEST_F(PreviewWindowTest, ShortcutOpensItAndRefreshFollowsTheSettings) {
  form->Show();
  desktop::PressShortCut(form->ebSiteCol, 'P');
  ASSERT_TRUE(preview()->GetVisible());
  EXPECT_EQ(desktop::RowCount(Records()), 36);
  form->ebSiteCol->Text = "12";
  desktop::Click(preview()->pbRefresh);
  EXPECT_EQ(desktop::Cell(Records(), 0, Column("Site Bytes")), "00001C[500·]·····8");
  EXPECT_EQ(Notes(), std::vector<std::string>{"36 of the first 36 records have an invalid ICD-O-2 site or histology "
                                              "code: the columns of the codes may be wrong."});
  preview()->Close();
}

// A column outside the record is what a run would refuse: shown in the
// window as what to check, with no box and no rows.
TEST_F(PreviewWindowTest, SettingsThatCannotBeReadAreShownInTheWindow) {
  form->ebSiteCol->Text = "58";
  desktop::Choose(form->Preview1);
  ASSERT_TRUE(preview()->GetVisible());
  EXPECT_EQ(desktop::RowCount(Records()), 0);
  const std::vector<std::string> notes = Notes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_THAT(notes[0], ::testing::StartsWith("Not read: ICD-O-2 Topology Start Column"));
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
