/*
 * Hands out rows as spans of one buffer, where next_ to end_ are the bytes read but not yet taken.
 * Open fills the first block, and the first call to Start, HasByteOrderMark or Next checks it for
 * a failed read or a byte-order mark. Next then scans at next_ and, when the scanner needs more
 * bytes, has Refill move the partial row to the front and read on before scanning that row again
 * from its start.
 */
#include "formats/csv/CsvReader.h"

#include <algorithm>
#include <cstring>

#include "formats/csv/CsvError.h"
#include "formats/csv/CsvScanner.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// Rounds down to whole megabytes, so 1,572,864 bytes reads "1 MB"; below 1,048,576 the exact count
// is shown.
std::string SizeInWords(std::size_t bytes) {
  return bytes >= (1 << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

// The floor of 16 bytes leaves room for a whole byte-order mark in the first block. maxRowSize_ is
// built from blockSize_, so blockSize_ must stay declared before it.
CsvReader::CsvReader(std::size_t blockSize, std::size_t maxRowSize, std::size_t maxHeaderSize)
    : blockSize_(std::max<std::size_t>(blockSize, 16)),
      maxRowSize_(std::max(maxRowSize, blockSize_)),
      maxHeaderSize_(maxHeaderSize) {}

CsvReader::~CsvReader() { Close(); }

bool CsvReader::Open(const char* path) {
  Close();
  error_.clear();
  next_ = end_ = 0;
  endOfInput_ = started_ = byteOrderMark_ = false;
  line_ = 1;
  rowsRead_ = 0;
  if (!source_.Open(path)) {
    error_ = source_.Error();
    return false;
  }
  // A buffer grown for a long row of the file before is swapped for one of the block size.
  if (capacity_ != blockSize_) {
    buffer_ = std::make_unique_for_overwrite<char[]>(blockSize_);
    capacity_ = blockSize_;
  }
  Fill();  // a read that fails here is raised by the first look at the rows
  return true;
}

void CsvReader::Close() { source_.Close(); }

void CsvReader::Fill() {
  while (end_ < capacity_) {
    const std::size_t got = source_.Read(buffer_.get() + end_, capacity_ - end_);
    if (got == 0) break;
    end_ += got;
  }
  // Only a short fill marks the end: input that exactly fills the buffer leaves this false until a
  // later Fill reads nothing. A failed read can also stop the loop, so callers ask
  // source_.Failed().
  endOfInput_ = end_ < capacity_;
}

void CsvReader::ReadFirstBlock() {
  if (started_) return;
  started_ = true;
  if (source_.Failed()) throw CsvError(1, "the file cannot be read: " + source_.Error());
  const std::string_view first(buffer_.get(), end_);
  if (first.starts_with(kUtf16LittleMark) || first.starts_with(kUtf16BigMark))
    throw CsvError("the file is UTF-16 text; save it as UTF-8 (with or without a byte-order mark)");
  if (first.starts_with(kUtf8Mark)) {
    byteOrderMark_ = true;
    next_ = kUtf8Mark.size();
  }
}

std::string_view CsvReader::Start() {
  ReadFirstBlock();
  return {buffer_.get() + next_, end_ - next_};
}

bool CsvReader::HasByteOrderMark() {
  ReadFirstBlock();
  return byteOrderMark_;
}

bool CsvReader::Next(CsvRow& row) {
  ReadFirstBlock();
  const std::size_t longest = rowsRead_ == 0 ? maxHeaderSize_ : maxRowSize_;
  for (;;) {
    std::size_t errorOffset = 0;
    switch (ScanCsvRow(buffer_.get() + next_, buffer_.get() + end_, endOfInput_, separator_, row, errorOffset,
                       limits::kMostCsvFields)) {
      case CsvScan::kRow:
        // Refill's check is not enough: a row that lies whole in the buffer never gets there, and
        // a header limit may be smaller than the block.
        if (row.size > longest) FailLongRow(longest);
        row.line = line_;
        line_ += row.lineFeeds;
        next_ += row.size;
        ++rowsRead_;
        return true;
      case CsvScan::kEnd:
        return false;
      case CsvScan::kNeedMore:
        Refill(longest);
        break;
      case CsvScan::kUnclosedQuote:
        FailRow(errorOffset, "a quoted field is not closed before the end of the file");
      case CsvScan::kTextAfterQuote:
        FailRow(errorOffset, "a quoted field is followed by other text; inside quotes a double quote is written twice");
      case CsvScan::kTooManyFields:
        FailRow(errorOffset, (rowsRead_ == 0 ? "the header row has more than " : "the row has more than ") +
                                 std::to_string(limits::kMostCsvFields) + " fields, the most this program reads");
    }
  }
}

void CsvReader::Refill(std::size_t longest) {
  const std::size_t kept = end_ - next_;
  if (kept > longest) FailLongRow(longest);
  // A full buffer here implies next_ is 0. Since kept is at most longest, the new size is always
  // larger: with longest 40, a capacity of 16 grows to 32, then 41, and a row that fills 41 bytes
  // is refused on the next call.
  if (kept == capacity_) {
    const std::size_t grown = std::min(capacity_ * 2, longest + 1);  // one byte past tells a row too long
    auto bigger = std::make_unique_for_overwrite<char[]>(grown);
    std::memcpy(bigger.get(), buffer_.get() + next_, kept);
    buffer_ = std::move(bigger);
    capacity_ = grown;
  } else if (next_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + next_, kept);
  }
  next_ = 0;
  end_ = kept;
  Fill();
  if (source_.Failed()) throw CsvError(line_, "the file cannot be read to its end: " + source_.Error());
}

void CsvReader::FailLongRow(std::size_t longest) const {
  if (rowsRead_ == 0)
    throw CsvError(line_, "the header row is longer than " + SizeInWords(longest) + ", the longest this program reads");
  throw CsvError(line_, "a row is longer than " + SizeInWords(longest) +
                            ", the longest this program reads; a quote that is never closed makes the rest of the "
                            "file one field");
}

void CsvReader::FailRow(std::size_t offset, const std::string& what) const {
  const char* row = buffer_.get() + next_;
  throw CsvError(line_ + std::count(row, row + offset, '\n'), what);
}
