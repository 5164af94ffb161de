#include "review/ReviewListView.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>

#include "OsError.h"
#include "review/ReplacingFile.h"

namespace review {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// How a value sorts: whole numbers (blanks around them allowed) by value,
// before all other text, which sorts byte by byte; two spellings of one
// number by their text.
struct SortKey {
  bool number;
  std::string_view digits;  // of a number, without leading zeros
  std::string_view text;

  explicit SortKey(std::string_view value) : number(false), text(value) {
    const std::string_view trimmed = TrimBlanks(value);
    number = !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!number) return;
    const std::size_t first = trimmed.find_first_not_of('0');
    digits = first == std::string_view::npos ? std::string_view() : trimmed.substr(first);
  }

  bool operator<(const SortKey& other) const {
    if (number != other.number) return number;
    if (number && digits != other.digits)
      return digits.size() != other.digits.size() ? digits.size() < other.digits.size() : digits < other.digits;
    return text < other.text;
  }
};

// The distinct values of one column, each stored once, and the value of each
// row. Values are found again through an open-addressing table of (hash,
// value) pairs, kept at most half full.
class ColumnValues {
 public:
  explicit ColumnValues(std::size_t rows) : slots_(kFirstSlots) { ofRow_.reserve(rows); }

  void Add(std::string_view value) {
    if (2 * (starts_.size() + 1) > slots_.size()) Grow();
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>()(value));
    std::size_t at = hash & (slots_.size() - 1);
    for (;; at = (at + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[at];
      if (slot.value == kEmpty) {
        slot = {hash, static_cast<std::uint32_t>(starts_.size())};
        starts_.push_back(bytes_.size());
        bytes_.append(value);
        break;
      }
      if (slot.hash == hash && View(slot.value) == value) break;
    }
    ofRow_.push_back(slots_[at].value);
  }

  // Rank of each distinct value in ascending order. When every value is a
  // number of at most 19 digits (record numbers, most IDs), the values are
  // sorted as integers.
  std::vector<std::uint32_t> Ranks() const {
    std::vector<std::uint32_t> byValue(starts_.size());
    std::vector<std::pair<std::uint64_t, std::uint32_t>> numbers;
    if (AsIntegers(numbers)) {
      std::sort(numbers.begin(), numbers.end(), [this](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : View(a.second) < View(b.second);
      });
      for (std::size_t r = 0; r < numbers.size(); ++r) byValue[r] = numbers[r].second;
    } else {
      std::vector<SortKey> keys;
      keys.reserve(starts_.size());
      for (std::uint32_t value = 0; value < starts_.size(); ++value) keys.emplace_back(View(value));
      std::iota(byValue.begin(), byValue.end(), 0u);
      std::sort(byValue.begin(), byValue.end(), [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    }
    std::vector<std::uint32_t> rank(starts_.size());
    for (std::uint32_t r = 0; r < byValue.size(); ++r) rank[byValue[r]] = r;
    return rank;
  }

  std::uint32_t ValueOf(std::size_t row) const { return ofRow_[row]; }

 private:
  static constexpr std::uint32_t kEmpty = UINT32_MAX;
  static constexpr std::size_t kFirstSlots = 4096;  // a power of two
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t value = kEmpty;
  };

  // Every value with its number, or false when one is not a number that fits.
  bool AsIntegers(std::vector<std::pair<std::uint64_t, std::uint32_t>>& numbers) const {
    numbers.reserve(starts_.size());
    for (std::uint32_t value = 0; value < starts_.size(); ++value) {
      const SortKey key(View(value));
      if (!key.number || key.digits.size() > 19) return false;
      std::uint64_t number = 0;
      for (char digit : key.digits) number = number * 10 + static_cast<std::uint64_t>(digit - '0');
      numbers.emplace_back(number, value);
    }
    return true;
  }

  std::string_view View(std::uint32_t value) const {
    const std::size_t end = value + 1 < starts_.size() ? starts_[value + 1] : bytes_.size();
    return std::string_view(bytes_).substr(starts_[value], end - starts_[value]);
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.value == kEmpty) continue;
      std::size_t at = slot.hash & (slots_.size() - 1);
      while (slots_[at].value != kEmpty) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = slot;
    }
  }

  std::string bytes_;
  std::vector<std::size_t> starts_;
  std::vector<Slot> slots_;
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

void ReviewListView::SortBy(int column, bool descending) {
  ShowOrder(SortedOrder(column, descending), column, descending);
}

// Rows are placed by the rank of their value: a counting sort, stable, so rows
// with equal values stay in file order.
std::vector<std::uint32_t> ReviewListView::SortedOrder(int column, bool descending) const {
  std::vector<std::uint32_t> order(list_.RowCount());
  std::iota(order.begin(), order.end(), 0u);
  if (column < 0) return order;
  ColumnValues values(list_.RowCount());
  list_.ForEachValue(column, [&](std::size_t, std::string_view value) { values.Add(value); });
  std::vector<std::uint32_t> rank = values.Ranks();
  if (descending)
    for (std::uint32_t& r : rank) r = static_cast<std::uint32_t>(rank.size() - 1) - r;
  std::vector<std::uint32_t> firstOfRank(rank.size() + 1, 0);
  for (std::size_t row = 0; row < order.size(); ++row) ++firstOfRank[rank[values.ValueOf(row)] + 1];
  std::partial_sum(firstOfRank.begin(), firstOfRank.end(), firstOfRank.begin());
  for (std::size_t row = 0; row < order.size(); ++row)
    order[firstOfRank[rank[values.ValueOf(row)]]++] = static_cast<std::uint32_t>(row);
  return order;
}

void ReviewListView::ShowOrder(std::vector<std::uint32_t> order, int column, bool descending) {
  sortColumn_ = column;
  descending_ = descending;
  order_ = std::move(order);
  ApplyFilter();
}

bool ReviewListView::SaveAs(const std::string& path, std::string& error) {
  ReplacingFile file;
  if (file.Open(path)) {
    bool read = true;
    file.Write(list_.HeaderBytes(&read));
    read = list_.ForEachRow(shown_, [&](std::string_view row) {
      file.Write(row);
      file.Write("\r\n");
    }) && read;
    if (!read) {  // the copy would lack rows: the target stays as it was
      error = "\"" + path + "\" was not written: the list \"" + list_.Path() + "\" could not be read: " +
              os::ErrnoText(errno) + ".";
      return false;
    }
    if (file.Commit()) return true;
  }
  error = "\"" + path + "\" cannot be written: " + file.Error() + ".";
  return false;
}

}  // namespace review
