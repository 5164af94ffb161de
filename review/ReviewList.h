// ReviewList: a review file read back for a person to look at, a row at a
// time, without holding the rows in memory.
//
// Open reads the file once from start to end and keeps two things per row:
// where it starts in the file (8 bytes) and its reason kinds (1 byte, from its
// four flags columns; ReviewReason.h). The rows themselves stay on disk: Cell
// reads a row when it is asked for and keeps the last rows read, so a table
// that shows a screenful reads each shown row once. Rows follow RFC 4180: a
// quoted field may hold commas and line breaks; a row ends in CR LF or LF.
//
// A file that is not a review list of this program (its header row does not
// carry the review file's column titles; ReviewColumns.h) is refused, and so
// is a list of more than kMaxRows rows (its index alone would take some 17
// bytes a row), after reading no more of it than needed to count that far.
// While indexing, the list notes for each column the row with its longest
// value, so a table can be made wide enough for every value without reading
// the rows again. The file is read through the operating-system layer
// (os::ReadFile, os::ReadFileAt), so a name in any script opens on every
// system, and a failure is told in the C library's words for errno, as the
// runs' own messages are; it is only read, never changed; the list assumes nobody changes it
// while it is open. Cell and HeaderBytes are for one thread; the readers of
// whole columns and rows (ForEachValue, ForEachRow) may run on another thread
// while Cell is used, as they share no state but the open file.
#ifndef ICD_REVIEW_REVIEWLIST_H
#define ICD_REVIEW_REVIEWLIST_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/IoBlockSize.h"
#include "review/ReviewColumns.h"

namespace review {

class ReviewList {
 public:
  static constexpr std::size_t kDefaultBlockSize = IoBlockSize(1 << 20);
  // The most rows a list may have to be shown: some 34 MB of index and view.
  static constexpr std::size_t kMaxRows = 2000000;

  // Open reads the file in blocks of this many bytes (at least 1). A list of
  // more than maxRows rows is refused.
  explicit ReviewList(std::size_t blockSize = kDefaultBlockSize, std::size_t maxRows = kMaxRows)
      : blockSize_(blockSize < 1 ? 1 : blockSize), maxRows_(maxRows) {}
  ~ReviewList();
  ReviewList(const ReviewList&) = delete;
  ReviewList& operator=(const ReviewList&) = delete;

  // Opens and indexes path; on failure returns false, says why in error (the
  // file named) and holds no list.
  bool Open(const std::string& path, std::string& error);
  void Close();

  bool IsOpen() const { return file_ >= 0; }
  const std::string& Path() const { return path_; }
  std::size_t RowCount() const { return kinds_.size(); }
  // Column titles as the file's header gives them.
  const std::string& Title(int column) const { return titles_[static_cast<std::size_t>(column)]; }
  std::uint8_t Kinds(std::size_t row) const { return kinds_[row]; }

  // The value of a field of a row (0-based, file order), as SplitCsvRow reads it.
  std::string Cell(std::size_t row, int column);

  // The longest value of a column (in bytes, as the file holds it), or the
  // empty text for a list without rows.
  std::string LongestValue(int column);

  // The header row as it stands in the file, ending in CR LF. A read that
  // fails gives what was read before it and sets *complete to false.
  std::string HeaderBytes(bool* complete = nullptr);

  // Calls visit(row, value) with the value of `column` for every row, in file
  // order, reading the file once in large pieces.
  void ForEachValue(int column, const std::function<void(std::size_t, std::string_view)>& visit) const;

  // Calls visit with the bytes of each of these rows, in the order given, as
  // they stand in the file without their line end. Rows in file order are
  // read in large pieces, others one by one. False when a read failed (the
  // rows it should have given are then cut short or empty).
  bool ForEachRow(const std::vector<std::uint32_t>& rows, const std::function<void(std::string_view)>& visit) const;

 private:
  struct CachedRow {
    std::size_t row = SIZE_MAX;
    std::vector<std::string> fields;
  };
  static constexpr std::size_t kCachedRows = 128;

  bool Index(std::string& error);
  // Reads rows first.. in one piece of about kPieceSize bytes (at least one
  // row) and calls visit(row, bytes without line end) for each; returns the
  // row after the piece.
  std::size_t ReadPiece(std::size_t first, const std::function<void(std::size_t, std::string_view)>& visit,
                        bool* complete = nullptr) const;
  // The bytes from..to; a read that fails gives what was read before it and
  // sets *complete (when given) to false.
  std::string ReadBytes(std::uint64_t from, std::uint64_t to, bool* complete = nullptr) const;

  std::size_t blockSize_;
  std::size_t maxRows_;
  std::string path_;
  int file_ = -1;
  std::uint64_t headerEnd_ = 0;
  std::vector<std::uint64_t> starts_;  // start of each row, then the end of the last
  std::vector<std::uint8_t> kinds_;
  std::array<std::string, kColumnCount> titles_;
  std::array<std::size_t, kColumnCount> longestRow_{};
  std::array<CachedRow, kCachedRows> cache_;
};

}  // namespace review

#endif  // ICD_REVIEW_REVIEWLIST_H
