// TextWriter: writes a file with the rules of Windows text mode, on every OS:
// every line feed (byte 10) written is stored as CR LF.
//
// Output is gathered in one large buffer allocated at Open and handed to the
// system in blocks; no system call per character, no allocation per call.
//
// Opening is split from emptying so that a caller can open all its files,
// check them, and only then change anything: Open creates a missing file but
// leaves an existing one as it is; Empty truncates it; Discard closes and
// removes a file that Open created.
//
// Failures are never silent. The first failed system write (a full disk, a
// closed pipe) makes the writer fail for good: later data is dropped, Failed
// and Error tell why, and Flush and Close return false. The caller marks the
// end of each unit it writes (EndUnit); UnitsWritten counts the units whose
// every byte reached the file, so a caller can say exactly how many records
// were lost.
//
// A file is opened for writing only: a FIFO then waits for a reader at Open,
// and a reader that quits makes the next write fail (a broken pipe). Waits on
// a pipe, a FIFO or a terminal (for a reader, for room in the pipe) end when
// the stop check (SetStopCheck) says so; it is asked at least every 100 ms
// while a call waits and at once when a signal interrupts it. The writer then
// fails with Interrupted() set, which a caller tells from a write error.
// Without a check of its own, a writer stops on the stop signals that
// InstallStopSignals records (Console.h). A plain file pays nothing for this.
//
// OpenDescriptor writes to a file another object has opened and keeps
// owning (a staged replacement): Close then writes what is buffered and
// leaves the descriptor open, and Discard leaves the file.
#ifndef ICD_PLATFORM_TEXT_TEXTWRITER_H
#define ICD_PLATFORM_TEXT_TEXTWRITER_H

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "OsLock.h"
#include "platform/text/Console.h"
#include "platform/text/FileIdentity.h"
#include "platform/text/IoBlockSize.h"

class TextWriter {
 public:
  static constexpr std::size_t kDefaultBlockSize = IoBlockSize(1 << 18);
  static constexpr std::size_t kDefaultUnitMarks = 1 << 14;

  explicit TextWriter(std::size_t blockSize = kDefaultBlockSize, std::size_t unitMarks = kDefaultUnitMarks);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Sets the size of the buffer (at least 2 bytes); takes effect at the next Open.
  void SetBlockSize(std::size_t blockSize);

  // Opens path for writing, creating it when missing; an existing file is not
  // changed. False (with Error set) when it cannot be opened or created.
  bool Open(const char* path);
  // Writes to the open descriptor fd from its current position; the caller
  // keeps it, and closes it after Close.
  void OpenDescriptor(int fd);
  // Set before Open; an empty check never stops.
  void SetStopCheck(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
  // Makes the open file empty (a plain file is truncated; a device is left).
  bool Empty();
  // Closes without writing and removes the file when Open created it.
  void Discard();
  // Marks the open file as in use by this writer until it is closed.
  // kBusy when another open file holds the mark; kFailed (errno set) when the
  // open file cannot be examined or marked; kLocked also where no mark is
  // kept (a device, a pipe, a file system without locks).
  os::LockResult Claim();
  // Writes what is buffered and closes (a descriptor given to OpenDescriptor
  // stays open); false when any write or the close failed.
  bool Close();

  // Buffers count characters, each line feed as CR LF.
  void Write(const char* data, std::size_t count);
  // Room for count bytes (at most the block size) at the end of the buffer,
  // for a caller that builds its data in place; valid until the next call.
  char* Reserve(std::size_t count) {
    if (blockSize_ - used_ < count) {
      FlushWholePages();  // writes page-sized pieces, which file systems take fastest
      if (blockSize_ - used_ < count) Flush();
    }
    return block_.get() + used_;
  }
  // Adds count bytes written at Reserve()'s pointer, stored as they stand: the
  // caller has already written each line end as CR LF.
  void Commit(std::size_t count) {
    if (!failed_) used_ += count;
  }
  std::size_t BlockSize() const { return blockSize_; }
  // Marks the end of one unit (a record) at the current position.
  void EndUnit() {
    if (failed_) return;
    writesUnits_ = true;
    unitEnds_[unitMarks_++] = static_cast<std::uint32_t>(used_);
    if (unitMarks_ == unitMarkCapacity_) Flush();
  }
  // Hands the buffered bytes to the system; false once the writer has failed.
  bool Flush();

  bool IsOpen() const { return fd_ >= 0; }
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  int ErrorNumber() const { return errorNumber_; }  // errno of the failure, 0 if none
  // True when the writer failed because a stop ended a wait.
  bool Interrupted() const { return errorNumber_ == ECANCELED; }
  std::uint64_t UnitsWritten() const { return unitsWritten_; }
  FileIdentity Identity() const { return IdentityOfDescriptor(fd_); }

 private:
  static constexpr std::size_t kPageSize = 4096;

  void Append(const char* data, std::size_t count);
  void FlushWholePages();
  void WritePrefix(std::size_t bytes);
  void Reset();
  void Fail(int errorNumber);
  void CutBackToLastWholeUnit();

  std::size_t blockSize_;
  std::size_t unitMarkCapacity_;
  std::unique_ptr<char[]> block_;
  std::unique_ptr<std::uint32_t[]> unitEnds_;  // end offsets of units in the block
  std::size_t used_ = 0;
  std::size_t unitMarks_ = 0;
  std::uint64_t unitsWritten_ = 0;
  std::uint64_t bytesInFile_ = 0;  // handed to the system since Open
  std::uint64_t lastUnitEnd_ = 0;  // file offset just after the last whole unit
  bool writesUnits_ = false;  // the caller marks units (EndUnit)
  int fd_ = -1;
  bool ownsFile_ = true;  // false for a descriptor given to OpenDescriptor
  bool created_ = false;
  bool failed_ = false;
  std::string error_;
  int errorNumber_ = 0;
  std::string path_;
  std::function<bool()> stopRequested_ = StopSignalReceived;
};

#endif  // ICD_PLATFORM_TEXT_TEXTWRITER_H
