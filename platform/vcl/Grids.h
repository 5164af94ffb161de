// A grid of rows that it does not hold: it asks its source for the number of
// rows, the column titles and each cell as that cell comes into view, so a
// list of a million rows costs nothing until rows are seen, and no control
// exists per row. Nothing a person types reads rows out of view: typing in
// the grid does not search its rows. A click on a column title asks the form
// to sort by that column (OnColumnClick); the form sorts its source, calls
// Refresh, and sets the sort mark the grid shows. Rows are selected whole. A
// title may hold a line feed, to show on two lines; a column may have a
// hint, shown when the pointer rests on its title. The last column fills the
// room the others leave, and is never narrower than FitColumns made it. The
// first columns may be frozen: they stay in view, at the left, while the
// others scroll sideways. Tab leaves the grid for the next control. No
// toolkit type appears here: each backend keeps its own state in the grid's
// peer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Controls.h"

namespace vcl {

// What a virtual grid shows; asked on demand, on the window's thread.
class TGridSource {
 public:
  virtual ~TGridSource() = default;
  virtual int ColumnCount() = 0;
  virtual std::string ColumnTitle(int column) = 0;
  // What the pointer resting on a column's title shows; empty: nothing.
  virtual std::string ColumnHint(int /*column*/) { return {}; }
  virtual std::int64_t RowCount() = 0;
  virtual std::string Cell(std::int64_t row, int column) = 0;
  // The widest value of a column over all its rows (the longest, say), for
  // sizing it; empty when the source cannot tell cheaply (the rows in view
  // then decide).
  virtual std::string WidestCell(int /*column*/) { return {}; }
};

using TColumnClickEvent = std::function<void(TObject* Sender, int Column)>;

template <class C>
TColumnClickEvent Method(C* object, void (C::*handler)(TObject*, int)) {
  return [object, handler](TObject* sender, int column) { (object->*handler)(sender, column); };
}

class TVirtualGrid : public TWinControl {
 public:
  explicit TVirtualGrid(TComponent* Owner);
  ~TVirtualGrid() override;

  // The source is not owned; null shows an empty grid.
  void SetSource(TGridSource* source);
  // The source's rows changed (their number, order or content): the grid
  // asks for them anew and shows them from the first row.
  void Refresh();
  // Marks the column the rows are sorted by (-1: none) and the direction.
  void SetSortMark(int column, bool descending);
  void SetColumnWidth(int column, int width);
  // The first `count` columns stay in view while the others scroll
  // sideways; 0, as at first, freezes none.
  void SetFrozenColumns(int count);
  // Sizes every column to its title (with room for the sort mark) and to the
  // source's widest cell, or where it names none to the rows now in view
  // (never reading rows out of view, so it costs the same for any number of
  // rows).
  void FitColumns();
  // A column's width, at 96 pixels per inch.
  int ColumnWidth(int column) const;

  // The row at the top of the view, and the row selected (-1: none).
  std::int64_t TopRow() const;
  std::int64_t SelectedRow() const;

  TColumnClickEvent OnColumnClick;

  // Runs OnColumnClick as a click on a column title does.
  void ColumnClick(int column);

  // A backend's own state of the grid (what hands the source's rows to the
  // native control).
  struct TGridPeer;
  TGridPeer& Peer() const { return *peer_; }

 protected:
  void BoundsChanged() override;

 private:
  std::unique_ptr<TGridPeer> peer_;
};

}  // namespace vcl
