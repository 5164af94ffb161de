// A review file read back for the window: rows and cells on demand, reason
// kinds, refusal of other files, and the view's filter, sort and save.
#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "review/ReviewListView.h"
#include "review/ReviewReason.h"

namespace {

using review::ReviewList;
using review::ReviewListView;

const std::string kHeader =
    "Record,ID,ID2,Site,ICD-O-2 Histology,ICD-O-2 Behavior,ICD-O-3 Histology,ICD-O-3 Behavior,Hand Review,"
    "Invalid Site,Invalid Histology,Invalid Behavior,Reason\r\n";

// Rows named by record number and ID; the reasons are short stand-ins.
const std::string kRows[] = {
    "2,10,01,C500,8120,0,8120,1,1,0,0,0,review one\r\n",
    "3,9,02,C500,8720,1,8721,1,2,0,0,0,review two\r\n",
    "4,\"SMITH,\r\nJO\",01,D500,8000,3,9999,9,0,1,0,0,\"site, \"\"D500\"\"\"\r\n",
    "5,  8,01,C500,7999,3,9999,9,0,0,1,0,histology\r\n",
    "6,9,03,C500,8000,4,9999,9,0,0,0,1,behavior\r\n",
    "8,,01,D500,7999,4,9999,9,2,1,1,1,all\r\n",
};

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text = kHeader;
    for (const std::string& row : kRows) text += row;
    PutFile(path, text);
    std::string error;
    ASSERT_TRUE(list.Open(path, error)) << error;
  }

  std::vector<std::string> Column(ReviewListView& view, int column) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < view.RowCount(); ++i) values.push_back(view.Cell(i, column));
    return values;
  }

  TempFolder folder;
  std::string path = folder / "review.csv";
  ReviewList list;
};

TEST_F(ListTest, RowsCellsAndReasonKindsComeFromTheFile) {
  ASSERT_EQ(list.RowCount(), 6u);
  EXPECT_EQ(list.Title(review::kId2), "ID2");
  EXPECT_EQ(list.Cell(2, review::kId), "SMITH,\r\nJO");  // a quoted field may hold a line break
  EXPECT_EQ(list.Cell(2, review::kReason), "site, \"D500\"");
  EXPECT_EQ(list.Cell(3, review::kId), "  8");
  EXPECT_EQ(list.Cell(5, review::kRecord), "8");
  EXPECT_EQ(list.Cell(0, review::kNewBehavior), "1");
  const std::uint8_t kinds[] = {review::kHandReview1, review::kHandReview2, review::kSiteInvalid,
                                review::kHistologyInvalid, review::kBehaviorInvalid,
                                review::kHandReview2 | review::kSiteInvalid | review::kHistologyInvalid |
                                    review::kBehaviorInvalid};
  for (std::size_t row = 0; row < 6; ++row) EXPECT_EQ(list.Kinds(row), kinds[row]) << row;
}

// A list of some megabytes is read in blocks: rows with quoted fields that
// hold line breaks and commas, anywhere, also across the end of a block, are
// found whole, with their reason kinds.
TEST(ReviewList, RowsAcrossBlocksAreFoundWhole) {
  TempFolder folder;
  std::string text = kHeader;
  const int rows = 40000;
  for (int i = 0; i < rows; ++i) {
    const std::string id = i % 7 == 3 ? "\"P" + std::to_string(i) + ",\r\nX\"" : std::to_string(i);
    const char* flags = i % 5 == 0 ? "2,0,1,0" : "1,0,0,0";
    const std::string reason = i % 11 == 0 ? "\"a, \"\"quoted\"\"\nreason\"" : std::string(60, 'r');
    text += std::to_string(i + 1) + "," + id + ",01,C500,8120,0,8120,1," + flags + "," + reason + "\r\n";
  }
  ASSERT_GT(text.size(), 3u << 20);
  PutFile(folder / "big.csv", text);
  ReviewList list;
  std::string error;
  ASSERT_TRUE(list.Open(folder / "big.csv", error)) << error;
  ASSERT_EQ(list.RowCount(), static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    ASSERT_EQ(list.Kinds(i), i % 5 == 0 ? review::kHandReview2 | review::kHistologyInvalid : review::kHandReview1) << i;
    if (i % 997 == 0 || i % 7 == 3) {
      ASSERT_EQ(list.Cell(i, review::kRecord), std::to_string(i + 1));
      ASSERT_EQ(list.Cell(i, review::kId), i % 7 == 3 ? "P" + std::to_string(i) + ",\r\nX" : std::to_string(i));
    }
  }
  EXPECT_EQ(list.Cell(11, review::kReason), "a, \"quoted\"\nreason");
  ReviewListView view(list);
  view.SortBy(review::kRecord, true);
  EXPECT_EQ(view.Cell(0, review::kRecord), std::to_string(rows));
}

// The longest value of each column, found while the list is indexed, in
// plain and quoted rows alike, whatever the block size.
TEST_F(ListTest, LongestValueOfEachColumn) {
  const std::pair<int, std::string> longest[] = {
      {review::kRecord, "2"},  // the first of the longest (all one digit)
      {review::kId, "SMITH,\r\nJO"},
      {review::kReason, "hand review 1: confirm the proposed ICD-O-3 code"},
  };
  std::string text = kHeader;
  for (const std::string& row : kRows) text += row;
  text += "9,8,01,C500,8120,0,8120,1,1,0,0,0,hand review 1: confirm the proposed ICD-O-3 code\r\n";
  PutFile(path, text);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, ReviewList::kDefaultBlockSize}) {
    ReviewList small(block);
    std::string error;
    ASSERT_TRUE(small.Open(path, error)) << error;
    for (const auto& [column, value] : longest) EXPECT_EQ(small.LongestValue(column), value) << block;
  }
  ReviewList empty;
  std::string error;
  PutFile(path, kHeader);
  ASSERT_TRUE(empty.Open(path, error));
  EXPECT_EQ(empty.LongestValue(review::kReason), "");
}

// A list longer than the window shows is refused with a message that says so,
// having read no more of it than the block that holds one row too many.
TEST_F(ListTest, ListOfMoreRowsThanTheLimitIsRefused) {
  std::string text = kHeader;
  for (int i = 0; i < 20000; ++i) text += kRows[i % 6];
  PutFile(path, text);
  for (const std::size_t limit : {std::size_t{5}, std::size_t{19999}}) {
    ReviewList limited(ReviewList::kDefaultBlockSize, limit);
    std::string error;
    EXPECT_FALSE(limited.Open(path, error));
    EXPECT_EQ(error, "Review File \"" + path + "\" has more than " + std::to_string(limit) +
                         " rows, more than the window shows; list fewer records in it.");
    EXPECT_FALSE(limited.IsOpen());
  }
  ReviewList enough(ReviewList::kDefaultBlockSize, 20000);
  std::string error;
  EXPECT_TRUE(enough.Open(path, error)) << error;
  EXPECT_EQ(enough.RowCount(), 20000u);
}

TEST_F(ListTest, OnlyReviewListsAreOpened) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "is not a review list"},
      {"another CSV", "a,b,c\r\n1,2,3\r\n", "is not a review list"},
      {"a column renamed", "Record,ID,ID2,Site,ICD-O-2 Histology,ICD-O-2 Behavior,ICD-O-3 Histology,ICD-O-3 Behavior,"
                           "Review,Invalid Site,Invalid Histology,Invalid Behavior,Reason\r\n", "is not a review list"},
  };
  for (const Case& c : cases) {
    PutFile(folder / "other.csv", c.bytes);
    std::string error;
    EXPECT_FALSE(list.Open(folder / "other.csv", error)) << c.what;
    EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << c.what;
    EXPECT_EQ(list.RowCount(), 0u);
  }
  std::string error;
  EXPECT_FALSE(list.Open(folder / "missing.csv", error));
  EXPECT_THAT(error, ::testing::HasSubstr("cannot be opened: No such file or directory"));

  PutFile(folder / "header-only.csv", kHeader + "\r\n");  // a blank line is no row
  EXPECT_TRUE(list.Open(folder / "header-only.csv", error)) << error;
  EXPECT_EQ(list.RowCount(), 0u);
}

TEST_F(ListTest, FilterShowsRowsOfAnyChosenKind) {
  ReviewListView view(list);
  struct Case {
    std::uint8_t kinds;
    std::vector<std::string> records;
  } cases[] = {
      {0, {"2", "3", "4", "5", "6", "8"}},
      {review::kHandReview1, {"2"}},
      {review::kHandReview2, {"3", "8"}},
      {review::kSiteInvalid, {"4", "8"}},
      {review::kHistologyInvalid | review::kBehaviorInvalid, {"5", "6", "8"}},
  };
  for (const Case& c : cases) {
    view.SetFilter(c.kinds);
    EXPECT_EQ(Column(view, review::kRecord), c.records) << int(c.kinds);
  }
}

// Numbers sort by value (blanks around them allowed) before text; equal
// values keep file order in both directions; the filter stays.
TEST_F(ListTest, SortOrdersByValueAndKeepsFileOrderForTies) {
  ReviewListView view(list);
  view.SortBy(review::kId, false);
  EXPECT_EQ(Column(view, review::kRecord), (std::vector<std::string>{"5", "3", "6", "2", "8", "4"}));
  view.SortBy(review::kId, true);
  EXPECT_EQ(Column(view, review::kRecord), (std::vector<std::string>{"4", "8", "2", "3", "6", "5"}));
  view.SortBy(review::kSite, false);
  EXPECT_EQ(Column(view, review::kRecord), (std::vector<std::string>{"2", "3", "5", "6", "4", "8"}));
  view.SetFilter(review::kSiteInvalid | review::kHandReview1);
  EXPECT_EQ(Column(view, review::kRecord), (std::vector<std::string>{"2", "4", "8"}));
  view.SortBy(review::kRecord, true);
  EXPECT_EQ(Column(view, review::kRecord), (std::vector<std::string>{"8", "4", "2"}));
  view.SortBy(-1, false);
  EXPECT_EQ(Column(view, review::kRecord), (std::vector<std::string>{"2", "4", "8"}));
}

TEST_F(ListTest, SaveWritesTheRowsShownAsTheyStand) {
  ReviewListView view(list);
  view.SetFilter(review::kSiteInvalid | review::kHandReview2);
  view.SortBy(review::kRecord, true);
  std::string error;
  const std::string saved = folder / "saved.csv";
  ASSERT_TRUE(view.SaveAs(saved, error)) << error;
  EXPECT_EQ(GetFile(saved), kHeader + kRows[5] + kRows[2] + kRows[1]);

  view.SortBy(-1, false);  // file order: read in pieces
  ASSERT_TRUE(view.SaveAs(saved, error)) << error;
  EXPECT_EQ(GetFile(saved), kHeader + kRows[1] + kRows[2] + kRows[5]);

  ReviewList again;  // what is saved opens again as a review list
  ASSERT_TRUE(again.Open(saved, error)) << error;
  EXPECT_EQ(again.RowCount(), 3u);

  EXPECT_FALSE(view.SaveAs(folder / "no/such/folder.csv", error));
  EXPECT_THAT(error, ::testing::HasSubstr("no/such/folder.csv\" cannot be written: No such file or directory"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);  // nothing left behind
}

}  // namespace
