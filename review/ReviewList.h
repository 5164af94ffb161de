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
// carry the review file's column titles; ReviewColumns.h) is refused.
// The file is only read, never changed; the list assumes nobody changes it
// while it is open.
#ifndef ICD_REVIEW_REVIEWLIST_H
#define ICD_REVIEW_REVIEWLIST_H

#include <array>
#include <cstdint>
#include <fstream>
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

  // Open reads the file in blocks of this many bytes (at least 1).
  explicit ReviewList(std::size_t blockSize = kDefaultBlockSize) : blockSize_(blockSize < 1 ? 1 : blockSize) {}

  // Opens and indexes path; on failure returns false, says why in error (the
  // file named) and holds no list.
  bool Open(const std::string& path, std::string& error);
  void Close();

  bool IsOpen() const { return file_.is_open(); }
  const std::string& Path() const { return path_; }
  std::size_t RowCount() const { return kinds_.size(); }
  // Column titles as the file's header gives them.
  const std::string& Title(int column) const { return titles_[static_cast<std::size_t>(column)]; }
  std::uint8_t Kinds(std::size_t row) const { return kinds_[row]; }

  // The value of a field of a row (0-based, file order), as SplitCsvRow reads it.
  std::string Cell(std::size_t row, int column);

  // The header row as it stands in the file, ending in CR LF.
  std::string HeaderBytes();

  // Calls visit(row, value) with the value of `column` for every row, in file
  // order, reading the file once in large pieces.
  void ForEachValue(int column, const std::function<void(std::size_t, std::string_view)>& visit);

  // Calls visit with the bytes of each of these rows, in the order given, as
  // they stand in the file without their line end. Rows in file order are
  // read in large pieces, others one by one.
  void ForEachRow(const std::vector<std::uint32_t>& rows, const std::function<void(std::string_view)>& visit);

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
  std::size_t ReadPiece(std::size_t first, const std::function<void(std::size_t, std::string_view)>& visit);
  std::string ReadBytes(std::uint64_t from, std::uint64_t to);

  std::size_t blockSize_;
  std::string path_;
  std::ifstream file_;
  std::uint64_t headerEnd_ = 0;
  std::vector<std::uint64_t> starts_;  // start of each row, then the end of the last
  std::vector<std::uint8_t> kinds_;
  std::array<std::string, kColumnCount> titles_;
  std::array<CachedRow, kCachedRows> cache_;
};

}  // namespace review

#endif  // ICD_REVIEW_REVIEWLIST_H
