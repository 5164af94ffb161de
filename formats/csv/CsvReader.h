// CsvReader: reads a file of delimited text row by row, in large blocks, with
// memory that does not grow with the file: one buffer, which grows only to
// hold the longest row. A file of gzip data is unpacked as it is read
// (formats/common/ByteSource.h).
//
// Rows are held within the limits of platform/InputLimits.h: the first row,
// the header, at most kLongestCsvHeader bytes, every other row at most
// kLongestCsvRow (both line end included), and any row at most kMostCsvFields
// fields. A row beyond a limit is refused, with its line, before more of it
// than the limit is held.
//
// The bytes are read as they are in the file and never changed: a UTF-8
// byte-order mark at the start is noted and left out of the rows, so the
// first row is the header as text; a file that starts with a UTF-16
// byte-order mark is refused (it would need re-encoding). Rows and fields are
// split as ScanCsvRow says; every row knows the line on which it starts, so
// errors can name it. Malformed input and read failures raise CsvError.
#ifndef ICD_FORMATS_CSV_CSVREADER_H
#define ICD_FORMATS_CSV_CSVREADER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "formats/common/ByteSource.h"
#include "formats/csv/CsvRow.h"
#include "platform/InputLimits.h"
#include "platform/text/FileIdentity.h"
#include "platform/text/IoBlockSize.h"

class CsvReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = IoBlockSize(1 << 20);

  // The limits may be made smaller for tests; a row limit below the block
  // size counts as the block size.
  explicit CsvReader(std::size_t blockSize = kDefaultBlockSize, std::size_t maxRowSize = limits::kLongestCsvRow,
                     std::size_t maxHeaderSize = limits::kLongestCsvHeader);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // Opens path and reads its first block; false (with Error set) when it
  // cannot be opened or is a folder.
  bool Open(const char* path);
  void Close();
  const std::string& Error() const { return error_; }

  // The first bytes of the input after any byte-order mark (up to one
  // block, fewer when the file is shorter), for a look at the header before
  // the rows are read. Raises CsvError for a UTF-16 file or a read failure
  // (also damaged or truncated gzip data), as Next does.
  std::string_view Start();
  bool HasByteOrderMark();

  void SetSeparator(char separator) { separator_ = separator; }
  char Separator() const { return separator_; }

  // Reads the next row; false when the input has no more. The row's bytes
  // stay valid until the next call. The first call reads the header row.
  bool Next(CsvRow& row);

  // Set before Open: asked while a read waits on a slow input (ByteSource.h).
  void SetStopCheck(std::function<bool()> stopRequested) { source_.SetStopCheck(std::move(stopRequested)); }
  // A stop ended a wait for input (the read then raised CsvError).
  bool Interrupted() const { return source_.Interrupted(); }

  FileIdentity Identity() const { return source_.Identity(); }
  // Bytes taken from the file so far (packed bytes for gzip data), and the
  // file's size (0 when not a plain file).
  std::uint64_t BytesRead() const { return source_.BytesRead(); }
  std::uint64_t Size() const { return source_.Size(); }

 private:
  void ReadFirstBlock();
  // Reads into the buffer after end_ until it is full or the input ends.
  void Fill();
  // Keeps the bytes not yet taken and reads more after them, growing the
  // buffer when a row fills it, up to one byte past the longest row.
  void Refill(std::size_t longest);
  [[noreturn]] void FailRow(std::size_t offset, const std::string& what) const;
  [[noreturn]] void FailLongRow(std::size_t longest) const;

  std::size_t blockSize_;
  std::size_t maxRowSize_;
  std::size_t maxHeaderSize_;
  std::int64_t rowsRead_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t next_ = 0;  // first byte not yet taken into a row
  std::size_t end_ = 0;   // end of the bytes read
  bool endOfInput_ = false;
  bool started_ = false;
  bool byteOrderMark_ = false;
  char separator_ = ',';
  std::int64_t line_ = 1;
  ByteSource source_;
  std::string error_;
};

#endif  // ICD_FORMATS_CSV_CSVREADER_H
