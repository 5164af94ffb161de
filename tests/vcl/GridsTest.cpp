// The virtual grid asks its source only for what comes into view, shows the
// source anew on Refresh, and passes column-title clicks on; the drop-down
// list reports only the person's picks.
#include <gtest/gtest.h>

#include "Desktop.h"

namespace {

using namespace vcl;

class CountingSource : public TGridSource {
 public:
  int ColumnCount() override { return 3; }
  std::string ColumnTitle(int column) override { return "Title " + std::to_string(column); }
  std::int64_t RowCount() override { return rows; }
  std::string Cell(std::int64_t row, int column) override {
    ++cellsAsked;
    highestRowAsked = std::max(highestRowAsked, row);
    return std::to_string(row + offset) + ":" + std::to_string(column);
  }

  std::int64_t rows = 1000000;
  std::int64_t offset = 0;
  int cellsAsked = 0;
  std::int64_t highestRowAsked = -1;
};

struct GridForm : TForm {
  GridForm() : TForm(nullptr) {
    SetClientSize(400, 300);
    grid = new TVirtualGrid(this);
    grid->Parent = this;
    grid->SetBounds(0, 0, 400, 260);
    combo = new TComboBox(this);
    combo->Parent = this;
    combo->SetBounds(0, 270, 200, 21);
  }
  TVirtualGrid* grid;
  TComboBox* combo;
};

TEST(VirtualGrid, AsksOnlyForTheRowsInView) {
  GridForm form;
  CountingSource source;
  form.grid->SetSource(&source);
  form.Show();
  desktop::Draw(&form);
  EXPECT_EQ(desktop::RowCount(form.grid), 1000000);
  EXPECT_EQ(desktop::ColumnTitle(form.grid, 2), "Title 2");
  EXPECT_GT(source.cellsAsked, 0);
  EXPECT_LT(source.highestRowAsked, 100);  // a screenful, not a million
  EXPECT_EQ(form.grid->TopRow(), 0);

  desktop::ScrollToEnd(form.grid);
  desktop::Draw(&form);
  EXPECT_EQ(source.highestRowAsked, 999999);
  EXPECT_GT(form.grid->TopRow(), 999900);
  EXPECT_EQ(desktop::Cell(form.grid, 999999, 1), "999999:1");

  source.rows = 5;  // the source changed: shown anew from the top
  source.offset = 100;
  form.grid->Refresh();
  EXPECT_EQ(desktop::RowCount(form.grid), 5);
  EXPECT_EQ(desktop::Cell(form.grid, 0, 1), "100:1");
  EXPECT_EQ(form.grid->TopRow(), 0);
}

// Typing in the grid searches nothing: a search would ask for every row
// until one matched (from a file of a million rows, a frozen window).
TEST(VirtualGrid, TypingAsksForNoRowOutOfView) {
  GridForm form;
  CountingSource source;
  form.grid->SetSource(&source);
  form.Show();
  desktop::Draw(&form);
  desktop::Type(form.grid, "zq9");
  desktop::Draw(&form);
  EXPECT_LT(source.highestRowAsked, 100);
}

// A source that names each column's widest value: the record numbers run to
// seven digits, the last column's text is wider than the grid.
class WidestSource : public CountingSource {
 public:
  std::string ColumnTitle(int column) override { return kTitles[column]; }
  std::string WidestCell(int column) override { return kWidest[column]; }
  static constexpr const char* kTitles[] = {"Record", "Site", "Reason"};
  static constexpr const char* kWidest[] = {
      "1439002", "C509",
      "hand review 2: check this histology with its behavior and site; site D500 is not an ICD-O-2 site code"};
};

// Every column fits its widest value and its title beside the sort mark; the
// last one takes the room the others leave, but never less than its value.
TEST(VirtualGrid, ColumnsFitTheirWidestValueAndTitleAndTheLastStretches) {
  GridForm form;
  WidestSource source;
  form.grid->SetSource(&source);
  form.Show();
  form.grid->FitColumns();
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    form.grid->SetSortMark(column, false);
    EXPECT_GE(desktop::ColumnWidth(form.grid, column), desktop::TitleWidthNeeded(form.grid, column));
    EXPECT_GT(desktop::ColumnWidth(form.grid, column), desktop::TextWidth(form.grid, WidestSource::kWidest[column]));
  }
  source.rows = 3;
  form.grid->Refresh();  // a sort or a filter keeps the widths
  EXPECT_GT(desktop::ColumnWidth(form.grid, 0), desktop::TextWidth(form.grid, WidestSource::kWidest[0]));

  struct : WidestSource {  // a short last value: the last column fills the grid
    std::string WidestCell(int column) override { return column == 2 ? "site" : WidestSource::WidestCell(column); }
  } shortReason;
  form.grid->SetSource(&shortReason);
  form.grid->FitColumns();
  const int total = desktop::ColumnWidth(form.grid, 0) + desktop::ColumnWidth(form.grid, 1) +
                    desktop::ColumnWidth(form.grid, 2);
  EXPECT_GE(total, desktop::Bounds(form.grid).Width - 30);  // the frame and a scroll bar aside
  EXPECT_LE(total, desktop::Bounds(form.grid).Width);
}

TEST(VirtualGrid, ColumnTitleClickAsksToSortAndTheMarkShowsIt) {
  GridForm form;
  CountingSource source;
  form.grid->SetSource(&source);
  std::vector<int> clicked;
  form.grid->OnColumnClick = [&](TObject*, int column) { clicked.push_back(column); };
  form.Show();
  desktop::ClickTitle(form.grid, 1);
  EXPECT_EQ(clicked, std::vector<int>{1});

  bool descending = false;
  form.grid->SetSortMark(1, true);
  EXPECT_EQ(desktop::SortMark(form.grid, descending), 1);
  EXPECT_TRUE(descending);
  form.grid->SetSortMark(2, false);
  EXPECT_EQ(desktop::SortMark(form.grid, descending), 2);
  EXPECT_FALSE(descending);
  form.grid->SetSortMark(-1, false);
  EXPECT_EQ(desktop::SortMark(form.grid, descending), -1);
}

// Titles of two lines with hints; the first columns frozen stay frozen
// across a Refresh and are shown as wide as the grid's own; a click on a
// frozen title still asks to sort; Tab leaves the grid.
TEST(VirtualGrid, FrozenColumnsHintsAndTab) {
  struct : CountingSource {
    std::string ColumnTitle(int column) override { return column == 1 ? "Two\nLines" : "One"; }
    std::string ColumnHint(int column) override { return column == 1 ? "Two lines of title" : ""; }
  } source;
  GridForm form;
  form.combo->Name = "combo";
  form.grid->Name = "grid";
  form.grid->TabOrder = 0;
  form.combo->TabOrder = 1;
  form.grid->SetSource(&source);
  std::vector<int> clicked;
  form.grid->OnColumnClick = [&](TObject*, int column) { clicked.push_back(column); };
  EXPECT_EQ(desktop::FrozenColumns(form.grid), 0);
  form.grid->SetFrozenColumns(2);
  form.Show();
  form.grid->FitColumns();
  desktop::Draw(&form);
  EXPECT_EQ(desktop::FrozenColumns(form.grid), 2);
  EXPECT_EQ(desktop::ColumnTitle(form.grid, 1), "Two\nLines");
  EXPECT_EQ(desktop::ColumnHint(form.grid, 1), "Two lines of title");
  EXPECT_EQ(desktop::ColumnHint(form.grid, 0), "");
  source.rows = 10;
  form.grid->Refresh();
  EXPECT_EQ(desktop::FrozenColumns(form.grid), 2);
  desktop::ClickTitle(form.grid, 0);
  EXPECT_EQ(clicked, std::vector<int>{0});
  desktop::Press(form.grid, desktop::Key::Tab);
  EXPECT_EQ(desktop::Focused(&form), "combo");
  form.grid->SetFrozenColumns(0);
  EXPECT_EQ(desktop::FrozenColumns(form.grid), 0);
}

TEST(ComboBox, OnChangeRunsForThePersonsPicksOnly) {
  GridForm form;
  int changes = 0;
  form.combo->OnChange = [&](TObject*) { ++changes; };
  form.combo->AddItem("first");
  form.combo->AddItem("second");
  EXPECT_EQ(desktop::Items(form.combo), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(form.combo->GetItemCount(), 2);
  EXPECT_EQ(form.combo->ItemIndex(), 0);
  form.combo->ItemIndex = 1;
  EXPECT_EQ(changes, 0);
  form.Show();
  desktop::Pick(form.combo, 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(form.combo->ItemIndex(), 0);
}

}  // namespace
