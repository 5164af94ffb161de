// TextReader: reads a file with the rules of Windows text mode, on every OS.
//
// Every carriage return (byte 13) is dropped as the file is read, and a
// Ctrl-Z (byte 26) ends the input: nothing after it is ever delivered. The
// file is read in large blocks into one buffer allocated at Open; reading
// makes no system call per character, no allocation per call, and for a file
// without carriage returns a single pass over its bytes. A read
// error ends the input and is kept (Failed, Error), so a caller can tell a
// damaged read from the end of the file: a read that fails after some bytes
// is an error, never an end.
//
// A pipe, a FIFO or a terminal may make a read wait (a FIFO opens at once and
// its first read waits for a writer). The stop check (SetStopCheck) ends such
// a wait: it is asked at least every 100 ms while a read waits and at once
// when a signal interrupts it (os::ReadStream); when it says the caller was
// asked to stop, the input ends there and Interrupted tells so. Without a
// check of its own, a reader stops on the stop signals that
// InstallStopSignals records (Console.h). A plain file is read without any
// of this.
#ifndef ICD_PLATFORM_TEXT_TEXTREADER_H
#define ICD_PLATFORM_TEXT_TEXTREADER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/text/Console.h"
#include "platform/text/FileIdentity.h"
#include "platform/text/IoBlockSize.h"

class TextReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = IoBlockSize(1 << 18);

  explicit TextReader(std::size_t blockSize = kDefaultBlockSize);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Sets the size of the block (at least 1 byte); takes effect at the next Open.
  void SetBlockSize(std::size_t blockSize) {
    blockSize_ = blockSize > 0 ? blockSize : 1;
    block_.reset();
  }

  // Opens path for reading. False (with Error set) when it cannot be opened
  // or is a folder.
  bool Open(const char* path);
  void Close();

  // Copies up to count characters to destination; fewer only at the end of
  // the input (or after a read error). Returns the number copied.
  std::size_t Read(char* destination, std::size_t count) {
    if (!blockClean_ || static_cast<std::size_t>(end_ - next_) < count)
      return ReadAcrossBlocks(destination, count, nullptr);
    std::memcpy(destination, next_, count);
    next_ += count;
    return count;
  }

  // As Read, and also tells whether any of the characters copied was a line
  // feed (for a caller that must treat those specially), at no extra pass.
  std::size_t ReadNotingLineFeeds(char* destination, std::size_t count, bool& lineFeedSeen);

  // Consumes the next character when it equals c; otherwise leaves it for the
  // next read. False at the end of the input.
  bool TakeIf(char c) {
    for (;;) {
      if (next_ == end_ && !Fill()) return false;
      const char next = *next_;
      if (!blockClean_ && (next == kCarriageReturn || next == kEndOfText)) {
        Clean();
        continue;
      }
      if (next != c) return false;
      ++next_;
      return true;
    }
  }

  // Set before Open; an empty check never stops.
  void SetStopCheck(std::function<bool()> stopRequested) { stopRequested_ = std::move(stopRequested); }
  // True when the input ended because a stop was asked for during a read.
  bool Interrupted() const { return interrupted_; }

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  int ErrorNumber() const { return errorNumber_; }  // errno of the failure, 0 if none
  FileIdentity Identity() const { return IdentityOfDescriptor(fd_); }
  // Bytes taken from the file so far, before any were dropped.
  std::uint64_t BytesRead() const { return bytesRead_; }
  // Size of the file in bytes when it is a plain file, else 0.
  std::uint64_t Size() const { return size_; }

 private:
  static constexpr char kCarriageReturn = '\r';
  static constexpr char kEndOfText = '\x1a';  // Ctrl-Z

  // Reads the next block as it is in the file (only when the last is used up).
  bool Fill();
  // Applies the text-mode rules to what is left of the block: cuts it at a
  // Ctrl-Z (which ends the input) and drops its carriage returns.
  void Clean();
  std::size_t ReadAcrossBlocks(char* destination, std::size_t count, bool* lineFeedSeen);
  void Fail(int errorNumber);

  std::size_t blockSize_;
  std::unique_ptr<char[]> block_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  // The rest of the block has had the text-mode rules applied. A block is
  // read as it is in the file and cleaned only when a carriage return or a
  // Ctrl-Z turns up: ReadNotingLineFeeds and TakeIf look for them in the
  // bytes they deliver, so a file without them is never scanned twice.
  bool blockClean_ = true;
  int fd_ = -1;
  bool atEnd_ = true;
  bool failed_ = false;
  bool interrupted_ = false;
  std::function<bool()> stopRequested_ = StopSignalReceived;
  std::string error_;
  int errorNumber_ = 0;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t size_ = 0;
};

#endif  // ICD_PLATFORM_TEXT_TEXTREADER_H
