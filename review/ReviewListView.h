// ReviewListView: the rows of a review list as a person looks at them: only
// those of the reason kinds chosen, in the order chosen, and saved as shown.
//
// It holds one row number per row of the list (the order) and one per row
// shown (4 bytes each); values stay in the file (ReviewList.h). Sorting reads
// the sorted column once from the file and keeps each distinct value once
// while it sorts. Values that are whole numbers (blanks around them allowed)
// sort by their value, before all other text, which sorts byte by byte; rows
// with equal values keep their file order, in either direction. Changing the
// filter keeps the order, and sorting keeps the filter. An order can be worked
// out on another thread (SortedOrder reads only the list's file) while the
// view shows the old one, and put in place afterwards (ShowOrder).
#ifndef ICD_REVIEW_REVIEWLISTVIEW_H
#define ICD_REVIEW_REVIEWLISTVIEW_H

#include <cstdint>
#include <string>
#include <vector>

#include "review/ReviewList.h"

namespace review {

class ReviewListView {
 public:
  // Every row of the list in file order; call Reset after the list opened anew.
  explicit ReviewListView(ReviewList& list);
  void Reset();

  // Shows only rows with at least one of these reason kinds; 0 shows every row.
  void SetFilter(std::uint8_t kinds);
  // Orders the rows by a column's values; a column below 0 means file order.
  void SortBy(int column, bool descending);
  // SortBy in two steps: every row of the list in the order asked for, and
  // that order put in place.
  std::vector<std::uint32_t> SortedOrder(int column, bool descending) const;
  void ShowOrder(std::vector<std::uint32_t> order, int column, bool descending);

  std::size_t RowCount() const { return shown_.size(); }
  std::size_t FileRow(std::size_t shown) const { return shown_[shown]; }
  std::string Cell(std::size_t shown, int column) { return list_.Cell(shown_[shown], column); }

  std::uint8_t Filter() const { return filter_; }
  int SortColumn() const { return sortColumn_; }
  bool Descending() const { return descending_; }

  // Writes the header and the rows shown, in the order shown, as a CSV file
  // that replaces path only when it is whole (ReplacingFile.h). False, with
  // the reason in error, when it could not be written; path is then as it was.
  bool SaveAs(const std::string& path, std::string& error);

 private:
  void ApplyFilter();

  ReviewList& list_;
  std::vector<std::uint32_t> order_;  // every row, sorted
  std::vector<std::uint32_t> shown_;  // the rows of order_ that pass the filter
  std::uint8_t filter_ = 0;
  int sortColumn_ = -1;
  bool descending_ = false;
};

}  // namespace review

#endif  // ICD_REVIEW_REVIEWLISTVIEW_H
