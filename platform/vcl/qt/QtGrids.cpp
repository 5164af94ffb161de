// The virtual grid on Qt: a QTableView over a model that asks the grid's
// source for each cell as the view draws it. Rows have one fixed height, so
// the view never measures rows out of sight.
#include <algorithm>
#include <climits>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include "vcl/Grids.h"
#include "vcl/qt/QtHandles.h"

namespace vcl {

struct TVirtualGrid::TGridPeer : public QAbstractTableModel {
  TGridSource* source = nullptr;
  int columns = 0;
  int rows = 0;

  void Reload() {
    beginResetModel();
    columns = source != nullptr ? source->ColumnCount() : 0;
    rows = source != nullptr ? static_cast<int>(std::min<std::int64_t>(source->RowCount(), INT_MAX)) : 0;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns; }

  // The tip shows a cell too long for its column whole.
  QVariant data(const QModelIndex& index, int role) const override {
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || source == nullptr || !index.isValid()) return {};
    return FromUtf8(source->Cell(index.row(), index.column()));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || source == nullptr) return {};
    return FromUtf8(source->ColumnTitle(section));
  }
};

namespace {

TWindowHandle NewTable() {
  auto* table = new QTableView;
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->setCornerButtonEnabled(false);
  QHeaderView* rows = table->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(table->fontMetrics().height() + 4);
  QHeaderView* titles = table->horizontalHeader();
  titles->setSectionsClickable(true);
  titles->setSortIndicatorShown(false);
  titles->setHighlightSections(false);
  titles->setStretchLastSection(true);
  return HandleOf(table);
}

QTableView* Table(const TVirtualGrid* grid) { return static_cast<QTableView*>(QtWidget(grid)); }

}  // namespace

TVirtualGrid::TVirtualGrid(TComponent* Owner) : TWinControl(Owner, NewTable()), peer_(std::make_unique<TGridPeer>()) {
  QTableView* table = Table(this);
  table->setModel(peer_.get());
  QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table,
                   [this](int column) { ColumnClick(column); });
}

TVirtualGrid::~TVirtualGrid() { Table(this)->setModel(nullptr); }

void TVirtualGrid::SetSource(TGridSource* source) {
  peer_->source = source;
  Refresh();
}

void TVirtualGrid::Refresh() {
  peer_->Reload();
  Table(this)->scrollToTop();
}

void TVirtualGrid::SetSortMark(int column, bool descending) {
  QHeaderView* titles = Table(this)->horizontalHeader();
  titles->setSortIndicatorShown(column >= 0);
  if (column >= 0) titles->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TVirtualGrid::SetColumnWidth(int column, int width) { Table(this)->setColumnWidth(column, width); }

void TVirtualGrid::FitColumns() { Table(this)->resizeColumnsToContents(); }

std::int64_t TVirtualGrid::TopRow() const { return Table(this)->rowAt(0); }

std::int64_t TVirtualGrid::SelectedRow() const {
  const QModelIndex current = Table(this)->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

}  // namespace vcl
