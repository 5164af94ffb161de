#include "Grids.h"

#include <algorithm>
#include <climits>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>

#include "Application.h"

namespace vcl {

// Hands the source's rows to the table view as it asks for them.
struct TVirtualGrid::Model : public QAbstractTableModel {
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

  QVariant data(const QModelIndex& index, int role) const override {
    // The tip shows a cell too long for its column whole.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || source == nullptr || !index.isValid()) return {};
    const std::string cell = source->Cell(index.row(), index.column());
    return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || source == nullptr) return {};
    return QString::fromUtf8(source->ColumnTitle(section));
  }
};

namespace {

QTableView* NewTable() {
  auto* table = new QTableView;
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->setCornerButtonEnabled(false);
  QHeaderView* rows = table->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);  // no measuring of rows: a million cost nothing
  rows->setDefaultSectionSize(table->fontMetrics().height() + 4);
  QHeaderView* titles = table->horizontalHeader();
  titles->setSectionsClickable(true);
  titles->setSortIndicatorShown(false);
  titles->setHighlightSections(false);
  titles->setStretchLastSection(true);
  return table;
}

QTableView* Table(const TVirtualGrid* grid) { return static_cast<QTableView*>(grid->Widget()); }

}  // namespace

TVirtualGrid::TVirtualGrid(TComponent* Owner) : TWinControl(Owner, NewTable()), model_(std::make_unique<Model>()) {
  QTableView* table = Table(this);
  table->setModel(model_.get());
  QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table, [this](int column) {
    Dispatch(this, [this, column] {
      if (OnColumnClick) OnColumnClick(this, column);
    });
  });
}

TVirtualGrid::~TVirtualGrid() { Table(this)->setModel(nullptr); }

void TVirtualGrid::SetSource(TGridSource* source) {
  model_->source = source;
  Refresh();
}

void TVirtualGrid::Refresh() {
  model_->Reload();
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
