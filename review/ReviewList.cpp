#include "review/ReviewList.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "OsFile.h"
#include "OsError.h"
#include "review/CsvField.h"
#include "review/ReviewReason.h"

namespace review {
namespace {

constexpr std::uint64_t kPieceSize = 4 << 20;  // ForEachValue reads this much at a time
constexpr std::string_view kLineEnd = "\r\n";

std::string_view WithoutLineEnd(std::string_view row) {
  while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.remove_suffix(1);
  return row;
}

// Follows the structure of CSV rows over the bytes of a file, block by block:
// where each row starts, the first character of its four flags columns, and
// the length of each of its values (the row with the longest value of each
// column is noted; the first row, the header, is passed over there).
// A row that ends in the same block and holds no quote (almost every row) is
// read in one pass to its line end; any other row goes byte by byte through
// the quotes, and across blocks. The reason, the last column, is passed over
// to the line end in one search when it is not quoted.
class RowScanner {
 public:
  explicit RowScanner(std::vector<std::uint64_t>& starts, std::vector<std::uint8_t>& kinds,
                      std::array<std::size_t, kColumnCount>& longestRow)
      : starts_(starts), kinds_(kinds), longestRow_(longestRow) {}

  std::size_t Rows() const { return starts_.size(); }

  void Scan(const char* bytes, std::size_t count, std::uint64_t offset) {
    for (std::size_t i = 0; i < count; ++i) {
      if (AtRowStart()) {
        const char* row = bytes + i;
        const auto* lineEnd = static_cast<const char*>(std::memchr(row, '\n', count - i));
        if (lineEnd != nullptr && std::memchr(row, '"', static_cast<std::size_t>(lineEnd - row)) == nullptr) {
          PlainRow(row, lineEnd);
          i = static_cast<std::size_t>(lineEnd - bytes);
          EndRow(offset + i + 1);
          continue;
        }
      }
      if (!fieldQuoted_ && !atFieldStart_ && field_ >= kReason) {
        const void* lineEnd = std::memchr(bytes + i, '\n', count - i);
        const std::size_t to = lineEnd == nullptr ? count : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - bytes);
        Lengthen(to - i);
        if (lineEnd == nullptr) return;
        i = to;
      }
      Take(bytes[i], offset + i);
    }
  }

  void End(std::uint64_t offset) { EndRow(offset); }

 private:
  bool AtRowStart() const { return field_ == 0 && atFieldStart_ && !quoted_ && !nonEmpty_; }

  // A row without quotes, from its start to its line end.
  void PlainRow(const char* row, const char* lineEnd) {
    const char* fieldStart = row;
    const char* p = row;
    for (; p < lineEnd && field_ <= kInvalidBehavior; ++p) {
      if (*p == ',') {
        lengths_[field_] = static_cast<std::size_t>(p - fieldStart);
        fieldStart = p + 1;
        ++field_;
      } else if (*p != '\r') {
        Note(*p);
      }
    }
    const char* end = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
    if (field_ < kColumnCount) lengths_[field_] = static_cast<std::size_t>(std::max(end, fieldStart) - fieldStart);
  }

  // One byte of a row that may hold quotes.
  void Take(char c, std::uint64_t at) {
    if (quoted_) {
      if (c == '"')
        quoted_ = false;  // a doubled quote closes and opens again
      else
        Note(c);
      return;
    }
    switch (c) {
      case '"':
        quoted_ = true;
        fieldQuoted_ = fieldQuoted_ || atFieldStart_;
        nonEmpty_ = true;
        atFieldStart_ = false;
        break;
      case ',':
        ++field_;
        atFieldStart_ = true;
        fieldQuoted_ = false;
        break;
      case '\n':
        EndRow(at + 1);
        break;
      case '\r':
        break;
      default:
        Note(c);
    }
  }

  void Note(char c) {
    if (field_ >= kHandReview && field_ <= kInvalidBehavior && flags_[field_ - kHandReview] == 0)
      flags_[field_ - kHandReview] = c;
    Lengthen(1);
    nonEmpty_ = true;
    atFieldStart_ = false;
  }

  // The value of the field read grew by `bytes`.
  void Lengthen(std::size_t bytes) {
    if (field_ < kColumnCount) lengths_[field_] += bytes;
  }

  void EndRow(std::uint64_t next) {
    if (nonEmpty_ || field_ > 0) {  // an empty line is no row
      starts_.push_back(start_);
      kinds_.push_back(ReasonKinds(flags_[0], flags_[1], flags_[2], flags_[3]));
      NoteLengths();
    }
    lengths_.fill(0);
    start_ = next;
    field_ = 0;
    nonEmpty_ = false;
    atFieldStart_ = true;
    fieldQuoted_ = false;
    std::memset(flags_, 0, sizeof flags_);
  }

  // The row just ended (its index in starts_) holds a longer value of a column
  // than the rows before it.
  void NoteLengths() {
    const std::size_t row = starts_.size() - 1;
    if (row == 0) return;  // the header
    for (std::size_t column = 0; column < longest_.size(); ++column)
      if (row == 1 || lengths_[column] > longest_[column]) {
        longest_[column] = lengths_[column];
        longestRow_[column] = row;
      }
  }

  std::vector<std::uint64_t>& starts_;
  std::vector<std::uint8_t>& kinds_;
  std::array<std::size_t, kColumnCount>& longestRow_;  // index in starts_
  std::array<std::size_t, kColumnCount> longest_{};
  std::array<std::size_t, kColumnCount> lengths_{};    // of the row being read
  std::uint64_t start_ = 0;
  int field_ = 0;
  bool quoted_ = false;
  bool nonEmpty_ = false;
  bool atFieldStart_ = true;
  bool fieldQuoted_ = false;  // the field began with a quote: between the two of a doubled quote it looks closed
  char flags_[4] = {};
};

// Whether the rows found (the header among them) are more than a list may have.
bool TooLong(std::size_t rows, std::size_t maxRows, const std::string& path, std::string& error) {
  if (rows <= maxRows + 1) return false;
  error = "Review File \"" + path + "\" has more than " + std::to_string(maxRows) +
          " rows, more than the window shows; list fewer records in it.";
  return true;
}

}  // namespace

ReviewList::~ReviewList() { Close(); }

bool ReviewList::Open(const std::string& path, std::string& error) {
  Close();
  path_ = path;
  file_ = os::OpenFile(path.c_str(), os::OpenMode{});
  if (file_ < 0) {
    error = "Review File \"" + path + "\" cannot be opened: " + os::ErrnoText(errno) + ".";
    return false;
  }
  if (!Index(error)) {
    Close();
    return false;
  }
  return true;
}

void ReviewList::Close() {
  if (file_ >= 0) os::CloseFile(file_);
  file_ = -1;
  starts_.clear();
  kinds_.clear();
  headerEnd_ = 0;
  for (CachedRow& cached : cache_) cached.row = SIZE_MAX;
}

bool ReviewList::Index(std::string& error) {
  std::vector<std::uint64_t> starts;  // the header is the first row found
  std::vector<std::uint8_t> kinds;
  std::array<std::size_t, kColumnCount> longestRow{};
  RowScanner scanner(starts, kinds, longestRow);
  std::vector<char> block(blockSize_);
  std::uint64_t offset = 0;
  for (;;) {
    const std::int64_t count = os::ReadFile(file_, block.data(), static_cast<std::int64_t>(block.size()));
    if (count < 0) {
      error = "Review File \"" + path_ + "\" cannot be read to its end: " + os::ErrnoText(errno) + ".";
      return false;
    }
    if (count == 0) break;
    scanner.Scan(block.data(), static_cast<std::size_t>(count), offset);
    offset += static_cast<std::uint64_t>(count);
    if (TooLong(scanner.Rows(), maxRows_, path_, error)) return false;
  }
  scanner.End(offset);
  if (TooLong(scanner.Rows(), maxRows_, path_, error)) return false;

  std::vector<std::string> titles;
  if (!starts.empty()) {
    const std::uint64_t headerEnd = starts.size() > 1 ? starts[1] : offset;
    SplitCsvRow(WithoutLineEnd(ReadBytes(starts[0], headerEnd)), titles);
  }
  bool isList = titles.size() >= kColumnCount;
  for (int column = 0; isList && column < kColumnCount; ++column)
    isList = column == kId || column == kId2 || titles[static_cast<std::size_t>(column)] == kTitles[static_cast<std::size_t>(column)];
  if (!isList) {
    error = "\"" + path_ + "\" is not a review list: its first line does not hold the review list's column titles.";
    return false;
  }
  std::copy_n(titles.begin(), kColumnCount, titles_.begin());
  headerEnd_ = starts.size() > 1 ? starts[1] : offset;
  starts.erase(starts.begin());
  starts.push_back(offset);
  kinds.erase(kinds.begin());
  for (std::size_t& row : longestRow) row = row > 0 ? row - 1 : 0;
  longestRow_ = longestRow;
  starts.shrink_to_fit();  // the index is kept for as long as the list is shown
  kinds.shrink_to_fit();
  starts_ = std::move(starts);
  kinds_ = std::move(kinds);
  return true;
}

// A read that fails gives what was read before it (no bytes at worst): the
// list shows an empty value rather than stop; a copy of it asks `complete`.
std::string ReviewList::ReadBytes(std::uint64_t from, std::uint64_t to, bool* complete) const {
  std::string bytes(static_cast<std::size_t>(to - from), '\0');
  const std::int64_t got =
      os::ReadFileAt(file_, static_cast<std::int64_t>(from), bytes.data(), static_cast<std::int64_t>(bytes.size()));
  if (got != static_cast<std::int64_t>(bytes.size()) && complete != nullptr) *complete = false;
  bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  return bytes;
}

std::string ReviewList::Cell(std::size_t row, int column) {
  CachedRow& cached = cache_[row % kCachedRows];
  if (cached.row != row) {
    SplitCsvRow(WithoutLineEnd(ReadBytes(starts_[row], starts_[row + 1])), cached.fields);
    cached.row = row;
  }
  const auto index = static_cast<std::size_t>(column);
  return index < cached.fields.size() ? cached.fields[index] : std::string();
}

std::string ReviewList::LongestValue(int column) {
  if (RowCount() == 0) return "";
  return Cell(longestRow_[static_cast<std::size_t>(column)], column);
}

std::string ReviewList::HeaderBytes(bool* complete) {
  std::string bytes(WithoutLineEnd(ReadBytes(0, headerEnd_, complete)));
  return bytes.append(kLineEnd);
}

std::size_t ReviewList::ReadPiece(std::size_t first, const std::function<void(std::size_t, std::string_view)>& visit,
                                  bool* complete) const {
  std::size_t last = first + 1;
  while (last < RowCount() && starts_[last + 1] - starts_[first] <= kPieceSize) ++last;
  const std::string piece = ReadBytes(starts_[first], starts_[last], complete);
  for (std::size_t row = first; row < last; ++row) {
    const std::size_t from = static_cast<std::size_t>(starts_[row] - starts_[first]);
    const std::size_t to = std::min(piece.size(), static_cast<std::size_t>(starts_[row + 1] - starts_[first]));
    visit(row, WithoutLineEnd(from < to ? std::string_view(piece).substr(from, to - from) : std::string_view()));
  }
  return last;
}

void ReviewList::ForEachValue(int column, const std::function<void(std::size_t, std::string_view)>& visit) const {
  std::string scratch;
  for (std::size_t first = 0; first < RowCount();)
    first = ReadPiece(first, [&](std::size_t row, std::string_view bytes) {
      visit(row, CsvFieldOf(bytes, column, scratch));
    });
}

bool ReviewList::ForEachRow(const std::vector<std::uint32_t>& rows,
                            const std::function<void(std::string_view)>& visit) const {
  bool complete = true;
  if (!std::is_sorted(rows.begin(), rows.end())) {
    for (std::uint32_t row : rows) visit(WithoutLineEnd(ReadBytes(starts_[row], starts_[row + 1], &complete)));
    return complete;
  }
  auto next = rows.begin();
  while (next != rows.end())
    ReadPiece(
        *next,
        [&](std::size_t row, std::string_view bytes) {
          if (next != rows.end() && *next == row) {
            visit(bytes);
            ++next;
          }
        },
        &complete);
  return complete;
}

}  // namespace review
