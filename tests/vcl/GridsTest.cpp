// The virtual grid asks its source only for what comes into view, shows the
// source anew on Refresh, and passes column-title clicks on; the drop-down
// list reports only the user's picks.
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "vcl/Vcl.h"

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

QTableView* Table(TVirtualGrid* grid) { return static_cast<QTableView*>(grid->Widget()); }

TEST(VirtualGrid, AsksOnlyForTheRowsInView) {
  GridForm form;
  CountingSource source;
  form.grid->SetSource(&source);
  form.Show();
  form.Window()->grab();  // paints the view
  QTableView* table = Table(form.grid);
  EXPECT_EQ(table->model()->rowCount(), 1000000);
  EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), "Title 2");
  EXPECT_GT(source.cellsAsked, 0);
  EXPECT_LT(source.highestRowAsked, 100);  // a screenful, not a million
  EXPECT_EQ(form.grid->TopRow(), 0);

  table->scrollToBottom();
  form.Window()->grab();
  EXPECT_EQ(source.highestRowAsked, 999999);
  EXPECT_GT(form.grid->TopRow(), 999900);

  source.rows = 5;  // the source changed: shown anew from the top
  source.offset = 100;
  form.grid->Refresh();
  EXPECT_EQ(table->model()->rowCount(), 5);
  EXPECT_EQ(table->model()->index(0, 1).data().toString(), "100:1");
  EXPECT_EQ(form.grid->TopRow(), 0);
}

TEST(VirtualGrid, ColumnTitleClickAsksToSortAndTheMarkShowsIt) {
  GridForm form;
  CountingSource source;
  form.grid->SetSource(&source);
  std::vector<int> clicked;
  form.grid->OnColumnClick = [&](TObject*, int column) { clicked.push_back(column); };
  form.Show();
  QHeaderView* header = Table(form.grid)->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
  EXPECT_EQ(clicked, std::vector<int>{1});

  form.grid->SetSortMark(1, true);
  EXPECT_TRUE(header->isSortIndicatorShown());
  EXPECT_EQ(header->sortIndicatorSection(), 1);
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  form.grid->SetSortMark(-1, false);
  EXPECT_FALSE(header->isSortIndicatorShown());
}

TEST(ComboBox, OnChangeRunsForThePersonsPicksOnly) {
  GridForm form;
  int changes = 0;
  form.combo->OnChange = [&](TObject*) { ++changes; };
  form.combo->AddItem("first");
  form.combo->AddItem("second");
  EXPECT_EQ(form.combo->GetItemCount(), 2);
  EXPECT_EQ(form.combo->ItemIndex(), 0);
  form.combo->ItemIndex = 1;
  EXPECT_EQ(changes, 0);
  static_cast<QComboBox*>(form.combo->Widget())->setCurrentIndex(0);  // as a pick from the list does
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(form.combo->ItemIndex(), 0);
}

}  // namespace
