// TextReader: reads a file with the rules of Windows text mode, on every OS.
//
// Every carriage return (byte 13) is dropped as the file is read, and a
// Ctrl-Z (byte 26) ends the input: nothing after it is ever delivered. The
// file is read in large blocks into one buffer allocated at Open; reading
// makes no system call per character and no allocation per call. A read
// error ends the input and is kept (Failed, Error), so a caller can tell a
// damaged read from the end of the file.
#ifndef ICD_PLATFORM_TEXT_TEXTREADER_H
#define ICD_PLATFORM_TEXT_TEXTREADER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/text/FileIdentity.h"

class TextReader {
 public:
  static constexpr std::size_t kDefaultBlockSize = 1 << 18;

  explicit TextReader(std::size_t blockSize = kDefaultBlockSize);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Opens path for reading. False (with Error set) when it cannot be opened
  // or is a folder.
  bool Open(const char* path);
  void Close();

  // Copies up to count characters to destination; fewer only at the end of
  // the input (or after a read error). Returns the number copied.
  std::size_t Read(char* destination, std::size_t count) {
    if (static_cast<std::size_t>(end_ - next_) < count) return ReadAcrossBlocks(destination, count);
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
    if (next_ == end_ && !Fill()) return false;
    if (*next_ != c) return false;
    ++next_;
    return true;
  }

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  int ErrorNumber() const { return errorNumber_; }  // errno of the failure, 0 if none
  FileIdentity Identity() const { return IdentityOfDescriptor(fd_); }
  // Bytes taken from the file so far, before any were dropped.
  std::uint64_t BytesRead() const { return bytesRead_; }
  // Size of the file in bytes when it is a plain file, else 0.
  std::uint64_t Size() const { return size_; }

 private:
  bool Fill();
  std::size_t ReadAcrossBlocks(char* destination, std::size_t count);
  void Fail(int errorNumber);

  std::size_t blockSize_;
  std::unique_ptr<char[]> block_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  int fd_ = -1;
  bool atEnd_ = false;
  bool failed_ = false;
  std::string error_;
  int errorNumber_ = 0;
  std::uint64_t bytesRead_ = 0;
  std::uint64_t size_ = 0;
};

#endif  // ICD_PLATFORM_TEXT_TEXTREADER_H
