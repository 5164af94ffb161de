#include "platform/text/TextReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = '\x1a';

// Removes every carriage return from [begin, end); returns the new end.
char* DropCarriageReturns(char* begin, char* end) {
  char* cr = static_cast<char*>(std::memchr(begin, kCarriageReturn, static_cast<std::size_t>(end - begin)));
  if (cr == nullptr) return end;
  char* out = cr;
  for (char* in = cr + 1; in < end;) {
    char* next = static_cast<char*>(std::memchr(in, kCarriageReturn, static_cast<std::size_t>(end - in)));
    char* stop = next != nullptr ? next : end;
    std::memmove(out, in, static_cast<std::size_t>(stop - in));
    out += stop - in;
    in = stop + 1;
  }
  return out;
}

}  // namespace

TextReader::TextReader(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const char* path) {
  Close();
  failed_ = false;
  errorNumber_ = 0;
  error_.clear();
  atEnd_ = false;
  bytesRead_ = 0;
  size_ = 0;
  int fd;
  do fd = ::open(path, O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    Fail(errno);
    return false;
  }
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    Fail(EISDIR);
    return false;
  }
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) size_ = static_cast<std::uint64_t>(status.st_size);
  if (!block_) block_ = std::make_unique<char[]>(blockSize_);
  fd_ = fd;
  next_ = end_ = block_.get();
  return true;
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  next_ = end_ = block_.get();
  atEnd_ = true;
}

void TextReader::Fail(int errorNumber) {
  failed_ = true;
  atEnd_ = true;
  errorNumber_ = errorNumber;
  error_ = std::strerror(errorNumber);
}

// Refills the empty block; false when the input has ended.
bool TextReader::Fill() {
  while (!atEnd_) {
    const ssize_t got = ::read(fd_, block_.get(), blockSize_);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    if (got == 0) {
      atEnd_ = true;
      return false;
    }
    bytesRead_ += static_cast<std::uint64_t>(got);
    char* end = block_.get() + got;
    if (char* stop = static_cast<char*>(std::memchr(block_.get(), kEndOfText, static_cast<std::size_t>(got)))) {
      end = stop;
      atEnd_ = true;
    }
    next_ = block_.get();
    end_ = DropCarriageReturns(next_, end);
    if (next_ != end_) return true;
  }
  return false;
}

std::size_t TextReader::Read(char* destination, std::size_t count) {
  std::size_t copied = 0;
  while (copied < count) {
    if (next_ == end_ && !Fill()) break;
    const std::size_t take = std::min(count - copied, static_cast<std::size_t>(end_ - next_));
    std::memcpy(destination + copied, next_, take);
    next_ += take;
    copied += take;
  }
  return copied;
}

bool TextReader::TakeIf(char c) {
  if (next_ == end_ && !Fill()) return false;
  if (*next_ != c) return false;
  ++next_;
  return true;
}
