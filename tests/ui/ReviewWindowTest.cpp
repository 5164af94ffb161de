// The review list in the window, through the window system: where a run lists
// its records, the question at the end of a run, the Review menu, the table
// (filter, sort, save), the review settings in settings files, and refusals.
#include <algorithm>
#include <unistd.h>

#include <cstdlib>

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "FormFixture.h"
#include "ReviewForm.h"

namespace {

// Makes `folder` the system's temporary folder for its lifetime.
class TemporaryFolderIs {
 public:
  explicit TemporaryFolderIs(const std::string& folder) { Set(folder); }
  ~TemporaryFolderIs() { Set(before_); }

 private:
#ifdef _WIN32
  // The C run-time passes the change on to the system's environment, where
  // the temporary folder is looked up.
  static void Set(const std::string& folder) {
    const std::wstring wide = Utf8Path(folder).wstring();
    _wputenv_s(L"TMP", wide.c_str());
    _wputenv_s(L"TEMP", wide.c_str());
  }
  std::string before_;  // Windows finds its own again
#else
  static void Set(const std::string& folder) {
    if (folder.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", folder.c_str(), 1);
  }
  std::string before_ = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
#endif
};

using ::testing::HasSubstr;
using Boxes = std::vector<std::pair<std::string, std::string>>;

const std::string kHeader =
    "Record,ID,ID2,Site,ICD-O-2 Histology,ICD-O-2 Behavior,ICD-O-3 Histology,ICD-O-3 Behavior,Hand Review,"
    "Invalid Site,Invalid Histology,Invalid Behavior,Reason\r\n";

// 20-character records as in the run tests, with an ID letter at column 20.
const std::string kInput = "C50080003          a\n"   // nothing to review
                           "C50081200          b\n"   // hand review 1
                           "C50080004          c\n";  // invalid behavior

class ReviewWindowTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    input = folder / "in.txt";
    PutFile(input, kInput);
    form->ebInputFile->Text = input;
    form->ebOutputFile->Text = folder / "out.txt";
    form->ebReportFile->Text = folder / "report.txt";
    form->ebSiteCol->Text = "1";
    form->ebHistCol->Text = "5";
    form->ebBehCol->Text = "9";
    form->ebInLength->Text = "20";
    form->ebICD3HistCol->Text = "10";
    form->ebICD3BehCol->Text = "14";
    form->ebFlagsCol->Text = "15";
    form->ebOutLength->Text = "20";
    review()->ebIdCol->Text = "20";
    review()->ebIdLength->Text = "1";
  }

  TfrmReview* review() const { return form->frmReview; }
  vcl::TVirtualGrid* Grid() const { return review()->grRecords; }
  void Run() { desktop::Click(form->pbRun); }

  // The table's column that shows a column of the file.
  static int Col(review::Column column) { return TfrmReview::ShownColumn(column); }

  // The values of one column of the file, as the table shows them top to bottom.
  std::vector<std::string> Shown(review::Column column) const {
    std::vector<std::string> values;
    for (int row = 0; row < desktop::RowCount(Grid()); ++row) values.push_back(desktop::Cell(Grid(), row, Col(column)));
    return values;
  }

  std::string Listed() const { return desktop::Shown(review()->lbListed); }

  // The file named by "N records for review in FILE".
  std::string ListShown() const {
    const std::string text = Listed();
    return text.substr(text.find(" in ") + 4);
  }

  TempFolder folder;
  std::string input;
};

TEST_F(ReviewWindowTest, RunIntoANamedReviewFileOffersToShowTheList) {
  const std::string file = folder / "review.csv";
  review()->ebReviewFile->Text = "  " + file + " ";
  host.yesNoAnswers = {vcl::IDYES};
  Run();
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "Finished\n2 records need review: see Review > Records for Review...");
  EXPECT_EQ(host.messages[1].text,
            "2 records need a person's review. They are listed in " + file + ".\r\n\r\nShow the list now?");
  EXPECT_EQ(host.messages[1].caption, "Records for Review");
  EXPECT_EQ(host.messages[1].flags, vcl::MB_YESNO);
  EXPECT_EQ(review()->ebReviewFile->Text(), file);  // tidied like the other names
  EXPECT_THAT(GetFile(file), HasSubstr("\r\n2,b,,C500,8120,0,8120,1,1,0,0,0,hand review 1"));

  ASSERT_TRUE(review()->GetVisible());
  EXPECT_EQ(Shown(review::kRecord), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(Shown(review::kId), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(desktop::ColumnTitle(Grid(), Col(review::kReason)), "Reason");
  EXPECT_EQ(Listed(), "2 records for review in " + file);

  // The next run refreshes the list shown, without asking again.
  host.messages.clear();
  PutFile(input, std::string(kInput) + "C50080004          d\n");
  Run();
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(Shown(review::kId), (std::vector<std::string>{"b", "c", "d"}));
}

// A NAACCR XML run names each tumor by its patient and tumor numbers, under
// their own titles.
TEST_F(ReviewWindowTest, NaaccrXmlRunListsTumorsByPatientAndTumorNumber) {
  const std::string xml = folder / "in.xml";
  PutFile(xml, "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Patient>"
               "<Item naaccrId=\"patientIdNumber\">00012345</Item><Tumor>"
               "<Item naaccrId=\"tumorRecordNumber\">02</Item><Item naaccrId=\"primarySite\">C500</Item>"
               "<Item naaccrId=\"histologyIcdO2\">8120</Item><Item naaccrId=\"behaviorIcdO2\">0</Item>"
               "</Tumor></Patient></NaaccrData>");
  desktop::Click(form->rbNaaccrXml);
  form->ebInputFile->Text = xml;
  form->ebOutputFile->Text = folder / "out.xml";
  const std::string file = folder / "review.csv";
  review()->ebReviewFile->Text = file;
  host.yesNoAnswers = {vcl::IDYES};
  Run();
  ASSERT_EQ(host.messages.size(), 2u) << host.messages[0].caption;
  EXPECT_THAT(GetFile(file), ::testing::StartsWith("Record,patientIdNumber,tumorRecordNumber,Site,"));
  EXPECT_EQ(Shown(review::kId), std::vector<std::string>{"00012345"});
  EXPECT_EQ(Shown(review::kId2), std::vector<std::string>{"02"});
  EXPECT_EQ(desktop::ColumnTitle(Grid(), Col(review::kId)), "patientIdNumber");
}

TEST_F(ReviewWindowTest, AnsweringNoShowsNothingAndNothingListedAsksNothing) {
  review()->ebReviewFile->Text = folder / "review.csv";
  Run();
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_FALSE(review()->GetVisible());

  host.messages.clear();
  PutFile(input, "C50080003          a\n");
  Run();
  EXPECT_EQ(host.Boxes(), (Boxes{{"Finished", "Convert"}}));
  EXPECT_EQ(GetFile(folder / "review.csv"), kHeader);
}

// Without a review file name the run ends as it always did, and the Review
// menu shows its list from a temporary file, which the next run replaces and
// the window removes when it goes.
TEST_F(ReviewWindowTest, WithoutANameTheMenuShowsTheLastRunsList) {
  Run();
  EXPECT_EQ(host.Boxes(), (Boxes{{"Finished\n2 records need review: see Review > Records for Review...", "Convert"}}));
  EXPECT_FALSE(review()->GetVisible());
  desktop::Choose(form->RecordsForReview);
  ASSERT_TRUE(review()->GetVisible());
  EXPECT_EQ(Shown(review::kId), (std::vector<std::string>{"b", "c"}));
  const std::string firstList = ListShown();
  ASSERT_TRUE(std::filesystem::exists(firstList)) << firstList;

  Run();
  EXPECT_FALSE(std::filesystem::exists(firstList));
  const std::string secondList = ListShown();
  ASSERT_TRUE(std::filesystem::exists(secondList)) << secondList;
  form.reset();
  EXPECT_FALSE(std::filesystem::exists(secondList));
}

// The lists that windows no longer running left in the temporary folder (a
// window killed) are removed when a window starts; those of running windows
// and other files stay.
TEST_F(ReviewWindowTest, ListsOfWindowsThatAreGoneAreRemovedAtTheNextStart) {
  TemporaryFolderIs temporary(folder.Path().string());
  const std::string gone = folder / "icdconvert-review-2147480001-0.csv";  // no such process
  const std::string running = folder / ("icdconvert-review-" + std::to_string(::getpid()) + "-3.csv");
  const std::string other = folder / "icdconvert-review-notes.csv";
  for (const std::string& file : {gone, running, other}) PutFile(file, kHeader);
  auto next = std::make_unique<TfrmConvert>(nullptr);
  EXPECT_FALSE(std::filesystem::exists(gone));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// The temporary list is a new file of the window's own: a file someone else
// left under a name the window could pick (its process id is no secret) is
// never written over, nor read as the list.
TEST_F(ReviewWindowTest, TheTemporaryListNeverTakesAFileThatWasThere) {
  TemporaryFolderIs temporary(folder.Path().string());
  std::vector<std::string> planted;
  for (int n = 0; n < 2000; ++n) {
    planted.push_back(folder / ("icdconvert-review-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".csv"));
    PutFile(planted.back(), "planted");
  }
  Run();
  for (const std::string& file : planted) ASSERT_EQ(GetFile(file), "planted") << file;
  desktop::Choose(form->RecordsForReview);
  EXPECT_EQ(std::find(planted.begin(), planted.end(), ListShown()), planted.end());
}

// Names in any script: a named list and the temporary one under a temporary
// folder such as a profile folder "C:\Users\Jos\u00e9" open and show.
TEST_F(ReviewWindowTest, ListsUnderNamesInAnyScriptAreShown) {
  const std::string accented = folder / "Jos\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac";
  std::filesystem::create_directory(Utf8Path(accented));
  TemporaryFolderIs temporary(accented);
  for (const std::string& named : {accented + "/review list \xc3\xa9.csv", std::string()}) {
    SCOPED_TRACE(named);
    host.messages.clear();
    review()->ebReviewFile->Text = named;
    host.yesNoAnswers = {vcl::IDYES};
    Run();
    if (named.empty()) desktop::Choose(form->RecordsForReview);
    EXPECT_THAT(host.Boxes(), ::testing::Not(::testing::Contains(::testing::Pair(::testing::_, "Error!"))));
    ASSERT_TRUE(review()->GetVisible());
    EXPECT_EQ(Shown(review::kId), (std::vector<std::string>{"b", "c"}));
    EXPECT_THAT(ListShown(), HasSubstr("Jos\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac"));
    review()->Close();
  }
}

// Every column is as wide as its widest value, record numbers of seven digits
// and the longest reason included; the reason comes right after the codes and
// starts in view, the flags after it under short titles with the full ones as
// hints, and the record number and IDs stay in view sideways. The window can
// be resized and maximized, its smallest size fits a 1366 x 768 screen at
// 125 % (1092 x 614 at 96 dpi, less the task bar and the title bar), the
// table takes what the window gains, Tab leaves the table for the buttons,
// and Escape closes the window.
TEST_F(ReviewWindowTest, TableShowsWholeValuesInAWindowThatCanGrow) {
  const std::string reason = "hand review 2: check this histology with its behavior and site; site D500 is not an "
                             "ICD-O-2 site code; not converted";
  const std::string file = folder / "list.csv";
  PutFile(file, kHeader + "1,7,,C500,8120,0,8120,1,1,0,0,0,one\r\n" + "1439002,12345678,02,D500,8720,1,9999,9,2,1,0,0,\"" +
                    reason + "\"\r\n");
  ASSERT_TRUE(review()->ShowList(file));
  review()->Show();
  const std::pair<review::Column, std::string> widest[] = {
      {review::kRecord, "1439002"}, {review::kId, "12345678"}, {review::kSite, "D500"}, {review::kReason, reason}};
  for (const auto& [column, value] : widest)
    EXPECT_GT(desktop::ColumnWidth(Grid(), Col(column)), desktop::TextWidth(Grid(), value)) << value;
  std::vector<std::string> titles;
  for (int column = 0; column < review::kColumnCount; ++column) {
    std::string title = desktop::ColumnTitle(Grid(), column);
    std::replace(title.begin(), title.end(), '\n', ' ');
    titles.push_back(title);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Record", "ID", "ID2", "Site", "ICD-O-2 Histology", "ICD-O-2 Behavior",
                                              "ICD-O-3 Histology", "ICD-O-3 Behavior", "Reason", "Hand Review",
                                              "Inv. Site", "Inv. Hist.", "Inv. Beh."}));
  EXPECT_EQ(desktop::ColumnHint(Grid(), Col(review::kInvalidBehavior)), "Invalid Behavior");
  EXPECT_EQ(desktop::ColumnHint(Grid(), Col(review::kRecord)), "");
  int left = 0;
  for (int column = 0; column < Col(review::kReason); ++column) left += desktop::ColumnWidth(Grid(), column);
  EXPECT_LE(left + 200, 920) << "the reason starts in view in the table at its first size";
  EXPECT_EQ(desktop::FrozenColumns(Grid()), 3);
  desktop::Press(Grid(), desktop::Key::Tab);
  EXPECT_EQ(desktop::Focused(review()), "pbSaveList");

  EXPECT_TRUE(desktop::CanResize(review()));
  EXPECT_TRUE(desktop::HasMaximizeButton(review()));
  desktop::Resize(review(), 300, 200);  // as small as it goes
  const vcl::TRect smallest = desktop::ClientArea(review());
  EXPECT_LE(smallest.Width, 1092 - 16);
  EXPECT_LE(smallest.Height, 614 - 40 - 30);
  const vcl::TRect table = desktop::Bounds(Grid()), close = desktop::Bounds(review()->pbClose);
  desktop::Resize(review(), smallest.Width + 200, smallest.Height + 100);
  EXPECT_EQ(desktop::Bounds(Grid()), (vcl::TRect{table.Left, table.Top, table.Width + 200, table.Height + 100}));
  EXPECT_EQ(desktop::Bounds(review()->pbClose), (vcl::TRect{close.Left + 200, close.Top + 100, close.Width, close.Height}));

  desktop::Press(Grid(), desktop::Key::Escape);
  EXPECT_FALSE(review()->GetVisible());
}

TEST_F(ReviewWindowTest, TableFiltersSortsAndSavesWhatItShows) {
  const std::string file = folder / "list.csv";
  PutFile(file, kHeader +
                    "2,10,,C500,8120,0,8120,1,1,0,0,0,one\r\n"
                    "3,9,,C500,8720,1,8721,1,2,0,0,0,two\r\n"
                    "4,11,,D500,8000,3,9999,9,0,1,0,0,site\r\n"
                    "6,9,,C500,8000,4,9999,9,2,0,0,1,two and behavior\r\n");
  ASSERT_TRUE(review()->ShowList(file));
  review()->Show();
  EXPECT_EQ(desktop::Items(review()->cbReason),
            (std::vector<std::string>{"All reasons", "Hand review 1", "Hand review 2", "ICD-O-2 site out of range",
                                      "Invalid ICD-O-2 histology", "Invalid ICD-O-2 behavior"}));
  desktop::Pick(review()->cbReason, 2);  // "Hand review 2"
  EXPECT_EQ(Shown(review::kRecord), (std::vector<std::string>{"3", "6"}));
  EXPECT_EQ(Listed(), "2 of 4 records for review in " + file);
  desktop::Pick(review()->cbReason, 0);

  bool descending = true;
  desktop::ClickTitle(Grid(), Col(review::kId));  // numbers by value, ties in file order
  EXPECT_EQ(Shown(review::kRecord), (std::vector<std::string>{"3", "6", "2", "4"}));
  EXPECT_EQ(desktop::SortMark(Grid(), descending), Col(review::kId));
  EXPECT_FALSE(descending);
  desktop::ClickTitle(Grid(), Col(review::kId));  // again: the other way round
  EXPECT_EQ(Shown(review::kRecord), (std::vector<std::string>{"4", "2", "3", "6"}));
  EXPECT_EQ(desktop::SortMark(Grid(), descending), Col(review::kId));
  EXPECT_TRUE(descending);

  desktop::Pick(review()->cbReason, 2);  // the filter keeps the order
  EXPECT_EQ(Shown(review::kRecord), (std::vector<std::string>{"3", "6"}));
  const std::string saved = folder / "saved.csv";
  host.answers = {saved};
  desktop::Click(review()->pbSaveList);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].setup.Title, "Save Review List As");
  EXPECT_TRUE(host.dialogs[0].setup.Options.Contains(vcl::ofOverwritePrompt));
  EXPECT_EQ(GetFile(saved), kHeader + "3,9,,C500,8720,1,8721,1,2,0,0,0,two\r\n" +
                                "6,9,,C500,8000,4,9999,9,2,0,0,1,two and behavior\r\n");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(ReviewWindowTest, AFileThatIsNoListIsReported) {
  PutFile(folder / "other.csv", "a,b\r\n");
  EXPECT_FALSE(review()->ShowList(folder / "other.csv"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0].text, HasSubstr("is not a review list"));
  EXPECT_EQ(desktop::RowCount(Grid()), 0);
}

// A review file the run must refuse is shown like any refused run; nothing is
// written.
TEST_F(ReviewWindowTest, RefusedReviewFileStopsTheRunBeforeAnyFileChanges) {
  review()->ebReviewFile->Text = form->ebOutputFile->Text();
  PutFile(folder / "out.txt", "old output");
  ::testing::internal::CaptureStdout();
  Run();
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, host.messages[0].caption + "\r\n\r\nWrapper() of Cwrapper\r\npbRunClick of TfrmMain");
  EXPECT_THAT(host.messages[0].caption, HasSubstr("is also the Output File"));
  EXPECT_EQ(GetFile(folder / "out.txt"), "old output");
  EXPECT_FALSE(std::filesystem::exists(folder / "report.txt"));
}

TEST_F(ReviewWindowTest, SettingsFilesKeepTheReviewFieldsOnlyWhenSet) {
  const std::string settings = folder / "s.cvt";
  host.answers = {settings};
  desktop::Choose(form->SaveAs);
  const std::string saved = GetFile(settings);
  EXPECT_TRUE(saved.ends_with("Output Length = 20\r\nID Column = 20\r\nID Length = 1\r\n")) << saved;

  review()->ebReviewFile->Text = "list.csv";
  desktop::Choose(form->Save);
  EXPECT_TRUE(GetFile(settings).ends_with("Output Length = 20\r\nReview File Name = list.csv\r\nID Column = 20\r\nID Length = 1\r\n"));

  desktop::Choose(form->Clear);
  EXPECT_EQ(review()->ebReviewFile->Text(), "");
  EXPECT_EQ(review()->ebIdCol->Text(), "");
  ASSERT_TRUE(form->LoadSettingsFile(settings));
  EXPECT_EQ(review()->ebReviewFile->Text(), "list.csv");
  EXPECT_EQ(review()->ebIdCol->Text(), "20");
  EXPECT_EQ(review()->ebIdLength->Text(), "1");
  EXPECT_EQ(review()->ebId2Col->Text(), "");
}

TEST_F(ReviewWindowTest, IdFieldsTakeDigitsOnly) {
  review()->Show();
  desktop::Type(review()->ebId2Col, "4a-2 .");
  EXPECT_EQ(review()->ebId2Col->Text(), "42");
}

}  // namespace
