// The preview window, through the window system: Review > Preview... and its
// shortcut open it on the settings as they stand, its table holds the rows
// with the codes marked in the record's bytes, what a reader needs first
// coming first, Refresh follows the settings, and what cannot be read or
// looks wrong is shown in it, never in a box. It is used by keyboard and fits
// a small screen. An input that sends nothing (a pipe nobody writes to)
// never holds up the window.
#include <algorithm>
#include <chrono>
#include <thread>

#include <gmock/gmock.h>

#include "../support/Fifo.h"
#include "../support/TempFolder.h"
#include "BackgroundRun.h"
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

  // The lines under "What to check:"; none when it says there is nothing.
  std::vector<std::string> Notes() const {
    const std::string text = desktop::Shown(preview()->meNotes);
    std::vector<std::string> notes;
    if (text == "Nothing to check.") return notes;
    const std::string heading = "What to check:\n";
    EXPECT_EQ(text.substr(0, heading.size()), heading);
    for (std::size_t at = heading.size(); at <= text.size();) {
      const std::size_t end = std::min(text.find('\n', at), text.size());
      notes.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return notes;
  }

  // The titles of the table's columns, in order, each on one line.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (int column = 0; column < static_cast<int>(preview()->Shown().columns.size()); ++column) {
      std::string shown = desktop::ColumnTitle(Records(), column);
      std::replace(shown.begin(), shown.end(), '\n', ' ');
      titles.push_back(shown);
    }
    return titles;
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
  EXPECT_EQ(desktop::Cell(Records(), 13, Column("Proposed Histology")), "8120");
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

// The record number, the codes read and proposed and the reason come first,
// short titles on two lines with the full title as their hint; the flags and
// the byte strips follow; the record number stays in view sideways.
TEST_F(PreviewWindowTest, WhatAReaderNeedsFirstComesFirst) {
  desktop::Choose(form->Preview1);
  ASSERT_TRUE(preview()->GetVisible());
  EXPECT_EQ(Titles(), (std::vector<std::string>{
                          "Record", "Site", "ICD-O-2 Histology", "ICD-O-2 Behavior", "ICD-O-3 in Record",
                          "Proposed Histology", "Proposed Behavior", "Reason", "Handling", "Hand Review", "Inv. Site",
                          "Inv. Hist.", "Inv. Beh.", "Site Bytes", "Histology Bytes", "Behavior Bytes", "ICD-O-3 Bytes"}));
  EXPECT_EQ(desktop::ColumnHint(Records(), Column("Inv. Hist.")), "Invalid Histology");
  EXPECT_EQ(desktop::ColumnHint(Records(), Column("Proposed Histology")), "Proposed ICD-O-3 Histology");
  EXPECT_EQ(desktop::FrozenColumns(Records()), 1);
  int left = 0;
  for (int column = 0; column < Column("Reason"); ++column) left += desktop::ColumnWidth(Records(), column);
  EXPECT_LE(left + 200, 920) << "the reason starts in view in the table at its first size";
  preview()->Close();
}

// Escape closes it; Tab goes from the table to the buttons; it can be
// resized down to a size that fits a 1366 x 768 screen at 125 % (1092 x 614
// at 96 dpi, less the task bar and the title bar), the table taking what the
// window gains.
TEST_F(PreviewWindowTest, UsedByKeyboardAndFitsASmallScreen) {
  form->Show();
  desktop::Choose(form->Preview1);
  ASSERT_TRUE(preview()->GetVisible());
  EXPECT_EQ(desktop::Focused(preview()), "grRecords");  // the keys move through the rows at once
  EXPECT_EQ(desktop::TabChain(preview()),
            (std::vector<std::string>{"meNotes", "grRecords", "pbRefresh", "pbClose"}));
  desktop::Press(Records(), desktop::Key::Tab);
  EXPECT_EQ(desktop::Focused(preview()), "pbRefresh");

  EXPECT_TRUE(desktop::CanResize(preview()));
  EXPECT_TRUE(desktop::HasMaximizeButton(preview()));
  const vcl::TRect first = desktop::ClientArea(preview());
  EXPECT_LE(first.Width, 1092 - 16);
  EXPECT_LE(first.Height, 614 - 40 - 30);
  desktop::Resize(preview(), 300, 200);  // as small as it goes
  const vcl::TRect smallest = desktop::ClientArea(preview());
  EXPECT_LE(smallest.Width, 1092 - 16);
  EXPECT_LE(smallest.Height, 614 - 40 - 30);
  const vcl::TRect table = desktop::Bounds(Records()), close = desktop::Bounds(preview()->pbClose);
  desktop::Resize(preview(), smallest.Width + 200, smallest.Height + 100);
  EXPECT_EQ(desktop::Bounds(Records()), (vcl::TRect{table.Left, table.Top, table.Width + 200, table.Height + 100}));
  EXPECT_EQ(desktop::Bounds(preview()->pbClose),
            (vcl::TRect{close.Left + 200, close.Top + 100, close.Width, close.Height}));

  desktop::Press(Records(), desktop::Key::Escape);
  EXPECT_FALSE(preview()->GetVisible());
}

#ifndef _WIN32
// Pumps the window's messages until `done` or a few seconds have passed (a
// guard against a test that would hang, not a measure of time).
template <class Done>
bool Awaited(Done done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    vcl::Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

const std::string kRecord60 = "0000000001C500      8500 " + std::string(35, ' ') + "\n";

// An input that sends nothing: the window says it waits and stays usable;
// Escape closes it at once, and the reading left behind ends when the input
// does. Records that come later are shown when they come.
TEST_F(PreviewWindowTest, AnInputThatSendsNothingNeverHoldsUpTheWindow) {
  TempFolder folder;
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed while waiting" : "records come later");
    Fifo fifo(folder / (closed ? "silent.fifo" : "late.fifo"));
    form->ebInputFile->Text = fifo.Path();
    form->Show();
    const auto asked = std::chrono::steady_clock::now();
    desktop::Choose(form->Preview1);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));
    ASSERT_TRUE(preview()->GetVisible());
    EXPECT_TRUE(preview()->Reading());
    EXPECT_EQ(desktop::Shown(preview()->lbShown), TfrmPreview::kWaitingText + fifo.Path() + "...");
    EXPECT_EQ(desktop::RowCount(Records()), 0);
    if (closed) {
      desktop::Press(preview()->pbRefresh, desktop::Key::Escape);
      EXPECT_FALSE(preview()->GetVisible());
      EXPECT_TRUE(Awaited([this] { return !preview()->Reading(); }));  // at its next look
      ASSERT_TRUE(fifo.OpenWriter());  // the reading given up gets the end of its input
      fifo.Close();
      EXPECT_TRUE(Awaited([] { return BackgroundRun::StillRunning() == 0; }));
    } else {
      ASSERT_TRUE(fifo.OpenWriter());
      ASSERT_TRUE(fifo.Write(kRecord60 + kRecord60));
      fifo.Close();
      EXPECT_TRUE(Awaited([this] { return !preview()->Reading(); }));
      EXPECT_EQ(desktop::RowCount(Records()), 2);
      EXPECT_EQ(desktop::Cell(Records(), 1, Column("Site")), "C500");
      EXPECT_THAT(desktop::Shown(preview()->lbShown), ::testing::StartsWith("Records 1 to 2 of " + fifo.Path()));
      preview()->Close();
    }
  }
}
#endif

}  // namespace
