// The virtual grid on Qt: a QTableView over a model that asks the grid's
// source for each cell as the view draws it. Rows have one fixed height, so
// the view never measures rows out of sight; its keyboard search (which would
// ask for the cells of every row until one matched) is off; the last column
// is stretched by hand, since the header's own stretch would also shrink it
// below its content. Frozen columns are a second view over the same model and
// selection, laid over the left of the first one (which scrolls under it),
// showing only those columns, scrolled up and down with it.
#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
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
    if (orientation != Qt::Horizontal || source == nullptr) return {};
    if (role == Qt::DisplayRole) return FromUtf8(source->ColumnTitle(section));
    if (role == Qt::ToolTipRole) {
      const std::string hint = source->ColumnHint(section);
      if (!hint.empty()) return FromUtf8(hint);
    }
    return {};
  }
};

namespace {

// Room beside a cell's text, and beside a title's for its sort mark.
constexpr int kCellMargin = 12;

// How the table's rows and titles look; for the frozen view too.
void SetUpRows(QTableView* table) {
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->setCornerButtonEnabled(false);
  table->setTabKeyNavigation(false);  // Tab leaves the table
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QHeaderView* rows = table->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(table->fontMetrics().height() + 4);
  QHeaderView* titles = table->horizontalHeader();
  titles->setSectionsClickable(true);
  titles->setSortIndicatorShown(false);
  titles->setHighlightSections(false);
  titles->setStretchLastSection(false);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // a wide column's title starts in view
}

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

  // Makes the first `count` columns stay in view; `clicked` runs for a click
  // on one of their titles.
  void Freeze(int count, const std::function<void(int)>& clicked) {
    frozenCount_ = count;
    if (frozen_ == nullptr && count > 0) {
      frozen_ = new QTableView(this);
      SetUpRows(frozen_);
      frozen_->setFocusPolicy(Qt::NoFocus);
      frozen_->setFrameStyle(QFrame::NoFrame);
      frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      frozen_->setModel(model());
      frozen_->setSelectionModel(selectionModel());
      viewport()->stackUnder(frozen_);
      connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
              &QAbstractSlider::setValue);
      connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
              &QAbstractSlider::setValue);
      following_ = {
          connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { SyncFrozen(); }),
          connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, this, clicked),
          connect(frozen_->horizontalHeader(), &QHeaderView::sectionResized, this,
                  [this](int column, int, int width) { setColumnWidth(column, width); })};
    }
    SyncFrozen();
  }

  // The frozen view goes (before the model it shows).
  void DropFrozen() {
    for (const QMetaObject::Connection& connection : following_) disconnect(connection);
    following_.clear();
    delete frozen_;
    frozen_ = nullptr;
  }

  // The frozen view shows the frozen columns as wide as here, over them.
  void SyncFrozen() {
    if (frozen_ == nullptr || model() == nullptr) return;  // no model: the grid has gone
    frozen_->setVisible(frozenCount_ > 0);
    const int columns = model()->columnCount();
    int width = 0;
    for (int column = 0; column < columns; ++column) {
      const bool shown = column < frozenCount_;
      frozen_->setColumnHidden(column, !shown);
      if (!shown) continue;
      frozen_->setColumnWidth(column, columnWidth(column));
      width += columnWidth(column);
    }
    QHeaderView* titles = horizontalHeader();
    QHeaderView* frozenTitles = frozen_->horizontalHeader();
    frozenTitles->setFixedHeight(titles->height());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozenTitles->setSortIndicatorShown(titles->isSortIndicatorShown() && titles->sortIndicatorSection() < frozenCount_);
    frozenTitles->setSortIndicator(titles->sortIndicatorSection(), titles->sortIndicatorOrder());
    frozen_->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + titles->height());
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTableView::resizeEvent(event);
    StretchLastColumn();
    SyncFrozen();
  }
  void updateGeometries() override {
    QTableView::updateGeometries();
    SyncFrozen();
  }

 private:
  TVirtualGrid::TGridPeer* peer_;
  QTableView* frozen_ = nullptr;
  int frozenCount_ = 0;
  std::vector<QMetaObject::Connection> following_;
};

TWindowHandle NewTable() {
  auto* table = new GridTable;
  SetUpRows(table);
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
  Table(this)->DropFrozen();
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
  table->SyncFrozen();
}

void TVirtualGrid::SetFrozenColumns(int count) {
  Table(this)->Freeze(count, [this](int column) { ColumnClick(column); });
}

void TVirtualGrid::SetSortMark(int column, bool descending) {
  QHeaderView* titles = Table(this)->horizontalHeader();
  titles->setSortIndicatorShown(column >= 0);
  if (column >= 0) titles->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  Table(this)->SyncFrozen();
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
  table->SyncFrozen();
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
