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
