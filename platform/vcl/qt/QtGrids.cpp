// The virtual grid on Qt: a QTableView over a model that asks the grid's
// source for each cell as the view draws it. Rows have one fixed height, so
// the view never measures rows out of sight; its keyboard search (which would
// ask for the cells of every row until one matched) is off; the last column
// is stretched by hand, since the header's own stretch would also shrink it
// below its content.
#include <algorithm>
#include <climits>
#include <vector>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QResizeEvent>
#include <QStyle>
#include <QTableView>

#include "vcl/Grids.h"
#include "vcl/qt/QtHandles.h"

namespace vcl {

struct TVirtualGrid::TGridPeer : public QAbstractTableModel {
  TGridSource* source = nullptr;
  int columns = 0;
  int rows = 0;
  int lastColumnWidth = 0;  // the last column's width before it is stretched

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

// Room beside a cell's text, and beside a title's for its sort mark.
constexpr int kCellMargin = 12;

class GridTable : public QTableView {
 public:
  explicit GridTable(TVirtualGrid::TGridPeer* peer = nullptr) : peer_(peer) {}
  void SetPeer(TVirtualGrid::TGridPeer* peer) { peer_ = peer; }

  void keyboardSearch(const QString&) override {}

  // What the rows in view need of a column.
  int WidthOfRowsInView(int column) const { return sizeHintForColumn(column); }

  // The last column takes the room the others leave, but not less than its own width.
  void StretchLastColumn() {
    if (peer_ == nullptr || peer_->columns == 0) return;
    const int last = peer_->columns - 1;
    int others = 0;
    for (int column = 0; column < last; ++column) others += columnWidth(column);
    setColumnWidth(last, std::max(peer_->lastColumnWidth, viewport()->width() - others));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTableView::resizeEvent(event);
    StretchLastColumn();
  }

 private:
  TVirtualGrid::TGridPeer* peer_;
};

TWindowHandle NewTable() {
  auto* table = new GridTable;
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
  titles->setStretchLastSection(false);
  return HandleOf(table);
}

GridTable* Table(const TVirtualGrid* grid) { return static_cast<GridTable*>(QtWidget(grid)); }

// A title's width, its widest line, with room for the sort mark.
int TitleWidth(const QTableView* table, const QString& title) {
  const QHeaderView* header = table->horizontalHeader();
  const QFontMetrics metrics(header->font());
  int width = 0;
  for (const QString& line : title.split('\n')) width = std::max(width, metrics.horizontalAdvance(line));
  const QStyle* style = header->style();
  return width + 3 * style->pixelMetric(QStyle::PM_HeaderMargin) + style->pixelMetric(QStyle::PM_HeaderMarkSize) +
         kCellMargin;
}

}  // namespace

TVirtualGrid::TVirtualGrid(TComponent* Owner) : TWinControl(Owner, NewTable()), peer_(std::make_unique<TGridPeer>()) {
  GridTable* table = Table(this);
  table->SetPeer(peer_.get());
  table->setModel(peer_.get());
  QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table,
                   [this](int column) { ColumnClick(column); });
}

TVirtualGrid::~TVirtualGrid() {
  Table(this)->SetPeer(nullptr);
  Table(this)->setModel(nullptr);
}

void TVirtualGrid::SetSource(TGridSource* source) {
  peer_->source = source;
  Refresh();
}

// A reset of the model sets the columns to their default widths: when the
// columns stay, so do their widths.
void TVirtualGrid::Refresh() {
  GridTable* table = Table(this);
  std::vector<int> widths;
  for (int column = 0; column < peer_->columns; ++column) widths.push_back(table->columnWidth(column));
  peer_->Reload();
  if (static_cast<int>(widths.size()) == peer_->columns)
    for (int column = 0; column < peer_->columns; ++column) table->setColumnWidth(column, widths[std::size_t(column)]);
  table->scrollToTop();
}

void TVirtualGrid::SetSortMark(int column, bool descending) {
  QHeaderView* titles = Table(this)->horizontalHeader();
  titles->setSortIndicatorShown(column >= 0);
  if (column >= 0) titles->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TVirtualGrid::SetColumnWidth(int column, int width) { Table(this)->setColumnWidth(column, width); }

void TVirtualGrid::FitColumns() {
  GridTable* table = Table(this);
  TGridSource* source = peer_->source;
  if (source == nullptr) return;
  for (int column = 0; column < peer_->columns; ++column) {
    const std::string widest = source->WidestCell(column);
    const int cells = widest.empty() ? table->WidthOfRowsInView(column)
                                     : table->fontMetrics().horizontalAdvance(FromUtf8(widest)) + kCellMargin;
    const int width = std::max(TitleWidth(table, FromUtf8(source->ColumnTitle(column))), cells);
    table->setColumnWidth(column, width);
    if (column == peer_->columns - 1) peer_->lastColumnWidth = width;
  }
  table->StretchLastColumn();
}

// The table stretches its last column itself when it is resized.
void TVirtualGrid::BoundsChanged() {}

int TVirtualGrid::ColumnWidth(int column) const { return Table(this)->columnWidth(column); }

std::int64_t TVirtualGrid::TopRow() const { return Table(this)->rowAt(0); }

std::int64_t TVirtualGrid::SelectedRow() const {
  const QModelIndex current = Table(this)->selectionModel()->currentIndex();
  return current.isValid() ? current.row() : -1;
}

}  // namespace vcl
