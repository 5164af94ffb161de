#include "review/ReviewListView.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "review/ReplacingFile.h"

namespace review {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The digits of a whole number without leading zeros, or nothing when the
// text is not one.
bool AsNumber(std::string_view text, std::string_view& digits) {
  text = TrimBlanks(text);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const std::size_t first = text.find_first_not_of('0');
  digits = first == std::string_view::npos ? std::string_view() : text.substr(first);
  return true;
}

// Numbers by value before other text, which compares byte by byte; two
// spellings of one number compare by their text.
bool ValueLess(std::string_view a, std::string_view b) {
  std::string_view da, db;
  const bool na = AsNumber(a, da), nb = AsNumber(b, db);
  if (na != nb) return na;
  if (na && da != db) return da.size() != db.size() ? da.size() < db.size() : da < db;
  return a < b;
}

// The distinct values of one column, each stored once, and the value of each row.
class ColumnValues {
 public:
  explicit ColumnValues(std::size_t rows) : set_(16, Hash{this}, Equal{this}) { ofRow_.reserve(rows); }

  void Add(std::string_view value) {
    starts_.push_back(bytes_.size());
    bytes_.append(value);
    const auto candidate = static_cast<std::uint32_t>(starts_.size() - 1);
    const auto [at, added] = set_.insert(candidate);
    if (!added) {  // known: drop the copy just made
      bytes_.resize(starts_.back());
      starts_.pop_back();
    }
    ofRow_.push_back(*at);
  }

  // Rank of each distinct value in ascending order.
  std::vector<std::uint32_t> Ranks() const {
    std::vector<std::uint32_t> byValue(starts_.size());
    std::iota(byValue.begin(), byValue.end(), 0u);
    std::sort(byValue.begin(), byValue.end(), [this](std::uint32_t a, std::uint32_t b) { return ValueLess(View(a), View(b)); });
    std::vector<std::uint32_t> rank(starts_.size());
    for (std::uint32_t r = 0; r < byValue.size(); ++r) rank[byValue[r]] = r;
    return rank;
  }

  std::uint32_t ValueOf(std::size_t row) const { return ofRow_[row]; }

 private:
  std::string_view View(std::uint32_t value) const {
    const std::size_t end = value + 1 < starts_.size() ? starts_[value + 1] : bytes_.size();
    return std::string_view(bytes_).substr(starts_[value], end - starts_[value]);
  }
  struct Hash {
    const ColumnValues* values;
    std::size_t operator()(std::uint32_t v) const { return std::hash<std::string_view>()(values->View(v)); }
  };
  struct Equal {
    const ColumnValues* values;
    bool operator()(std::uint32_t a, std::uint32_t b) const { return values->View(a) == values->View(b); }
  };

  std::string bytes_;
  std::vector<std::size_t> starts_;
  std::unordered_set<std::uint32_t, Hash, Equal> set_;
  std::vector<std::uint32_t> ofRow_;
};

}  // namespace

ReviewListView::ReviewListView(ReviewList& list) : list_(list) { Reset(); }

void ReviewListView::Reset() {
  order_.resize(list_.RowCount());
  std::iota(order_.begin(), order_.end(), 0u);
  sortColumn_ = -1;
  descending_ = false;
  ApplyFilter();
}

void ReviewListView::SetFilter(std::uint8_t kinds) {
  filter_ = kinds;
  ApplyFilter();
}

void ReviewListView::ApplyFilter() {
  shown_.clear();
  if (filter_ == 0) {
    shown_ = order_;
    return;
  }
  for (std::uint32_t row : order_)
    if ((list_.Kinds(row) & filter_) != 0) shown_.push_back(row);
  shown_.shrink_to_fit();
}

// Rows are placed by the rank of their value: a counting sort, stable, so rows
// with equal values stay in file order.
void ReviewListView::SortBy(int column, bool descending) {
  sortColumn_ = column;
  descending_ = descending;
  std::iota(order_.begin(), order_.end(), 0u);
  if (column >= 0) {
    ColumnValues values(list_.RowCount());
    list_.ForEachValue(column, [&](std::size_t, std::string_view value) { values.Add(value); });
    std::vector<std::uint32_t> rank = values.Ranks();
    if (descending)
      for (std::uint32_t& r : rank) r = static_cast<std::uint32_t>(rank.size() - 1) - r;
    std::vector<std::uint32_t> firstOfRank(rank.size() + 1, 0);
    for (std::size_t row = 0; row < order_.size(); ++row) ++firstOfRank[rank[values.ValueOf(row)] + 1];
    std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
    for (std::size_t row = 0; row < order_.size(); ++row)
      order_[firstOfRank[rank[values.ValueOf(row)]]++] = static_cast<std::uint32_t>(row);
  }
  ApplyFilter();
}

bool ReviewListView::SaveAs(const std::string& path, std::string& error) {
  ReplacingFile file;
  if (file.Open(path)) {
    file.Write(list_.HeaderBytes());
    list_.ForEachRow(shown_, [&](std::string_view row) {
      file.Write(row);
      file.Write("\r\n");
    });
    if (file.Commit()) return true;
  }
  error = "\"" + path + "\" cannot be written: " + file.Error() + ".";
  return false;
}

}  // namespace review
