#include "platform/text/TextReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "OsError.h"
#include "OsFile.h"
#include "OsStream.h"

namespace {

// Removes every carriage return from [begin, end); returns the new end.
char* DropCarriageReturns(char* begin, char* end) {
  char* cr = static_cast<char*>(std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)));
  if (cr == nullptr) return end;
  char* out = cr;
  for (char* in = cr + 1; in < end;) {
    char* next = static_cast<char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
    char* stop = next != nullptr ? next : end;
    std::memmove(out, in, static_cast<std::size_t>(stop - in));
    out += stop - in;
    in = stop + 1;
  }
  return out;
}

constexpr unsigned kLineFeed = 1;
constexpr unsigned kControl = 2;  // a carriage return or a Ctrl-Z

#if defined(__GNUC__)
// True when any byte of a 32-byte comparison mask is set.
template <class Mask>
__attribute__((always_inline)) inline bool AnySet(const Mask& mask) {
  static_assert(sizeof(Mask) == 32);
  std::uint64_t quarters[4];
  std::memcpy(quarters, &mask, 32);
  return (quarters[0] | quarters[1] | quarters[2] | quarters[3]) != 0;
}
#endif

// Tells which of line feeds and (when kNoteControls) carriage returns and
// Ctrl-Z are among count bytes (kLineFeed | kControl), 32 bytes at a time
// where the compiler offers vectors.
template <bool kNoteControls>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline unsigned Note(const char* source, std::size_t count) {
#if defined(__GNUC__)
  typedef signed char Bytes32 __attribute__((vector_size(32)));
  if (count >= 32) {
    const Bytes32 lineFeeds = Bytes32{} + '\n', returns = Bytes32{} + '\r', ends = Bytes32{} + '\x1a';
    Bytes32 lines = {}, controls = {};
    auto step = [&](std::size_t at) {
      Bytes32 chunk;
      std::memcpy(&chunk, source + at, 32);
      lines |= (chunk == lineFeeds);
      if constexpr (kNoteControls) controls |= (chunk == returns) | (chunk == ends);
    };
    std::size_t done = 0;
    for (; done + 32 <= count; done += 32) step(done);
    if (done < count) step(count - 32);  // the last 32 bytes, partly again
    return (AnySet(lines) ? kLineFeed : 0u) | (AnySet(controls) ? kControl : 0u);
  }
#endif
  unsigned found = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (source[i] == '\n') found |= kLineFeed;
    if (kNoteControls && (source[i] == '\r' || source[i] == '\x1a')) found |= kControl;
  }
  return found;
}

// Copies count bytes and tells which of line feeds and (when kNoteControls)
// carriage returns and Ctrl-Z were among them (kLineFeed | kControl). The
// copy looks only for bytes at or below Ctrl-Z, the highest of the three (one
// comparison per 32 bytes where the compiler offers vectors); only a piece
// that holds such a byte, rare inside records, is looked at again to tell
// which. Always inlined, so each processor clone of its callers below gets
// its own vector code.
template <bool kNoteControls>
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline unsigned CopyNoting(char* destination, const char* source, std::size_t count) {
#if defined(__GNUC__)
  typedef unsigned char Bytes32 __attribute__((vector_size(32)));
  typedef signed char Mask32 __attribute__((vector_size(32)));
  if (count >= 32) {
    const Bytes32 highest = Bytes32{} + static_cast<unsigned char>('\x1a');
    Mask32 low = {};
    auto step = [&](std::size_t at) {
      Bytes32 chunk;
      std::memcpy(&chunk, source + at, 32);
      std::memcpy(destination + at, &chunk, 32);
      low |= (chunk <= highest);
    };
    std::size_t done = 0;
    for (; done + 32 <= count; done += 32) step(done);
    if (done < count) step(count - 32);  // the last 32 bytes, partly again
    return AnySet(low) ? Note<kNoteControls>(source, count) : 0u;
  }
#endif
  std::memcpy(destination, source, count);
  return Note<kNoteControls>(source, count);
}

// A clone for processors with 32-byte vector instructions, where GCC offers it.
// (Clones need the loader's ifunc support, which Windows programs lack.)
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_ADDRESS__) && \
    !defined(_WIN32)
#define ICD_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define ICD_VECTOR_CLONES
#endif

// Copies count bytes; true when any of them is a line feed.
ICD_VECTOR_CLONES bool CopyNotingLineFeeds(char* destination, const char* source, std::size_t count) {
  return CopyNoting<false>(destination, source, count) != 0;
}

// Copies count bytes and tells which of line feeds, carriage returns and
// Ctrl-Z were among them (kLineFeed | kControl).
ICD_VECTOR_CLONES unsigned CopyNotingSpecials(char* destination, const char* source, std::size_t count) {
  return CopyNoting<true>(destination, source, count);
}

}  // namespace

TextReader::TextReader(std::size_t blockSize) : blockSize_(std::max<std::size_t>(blockSize, 1)) {}

TextReader::~TextReader() { Close(); }

bool TextReader::Open(const char* path) {
  Close();
  failed_ = false;
  interrupted_ = false;
  errorNumber_ = 0;
  error_.clear();
  atEnd_ = false;
  bytesRead_ = 0;
  size_ = 0;
  const int fd = os::OpenStream(path, os::OpenMode{}, stopRequested_);
  if (fd < 0) {
    interrupted_ = errno == ECANCELED;
    Fail(errno);
    return false;
  }
  os::FileStatus status;
  if (!os::StatusOfFile(fd, status) || status.folder) {
    const int reason = status.folder ? EISDIR : errno;
    os::CloseFile(fd);
    Fail(reason);
    return false;
  }
  if (status.regular) size_ = static_cast<std::uint64_t>(status.size);
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(blockSize_);
  fd_ = fd;
  next_ = end_ = block_.get();
  blockClean_ = true;
  return true;
}

void TextReader::Close() {
  if (fd_ >= 0) os::CloseFile(fd_);
  fd_ = -1;
  next_ = end_ = block_.get();
  atEnd_ = true;
}

void TextReader::Fail(int errorNumber) {
  failed_ = true;
  atEnd_ = true;
  errorNumber_ = errorNumber;
  error_ = os::ErrnoText(errorNumber);
}

bool TextReader::Fill() {
  if (atEnd_) return false;
  const std::int64_t got = os::ReadStream(fd_, block_.get(), static_cast<std::int64_t>(blockSize_), stopRequested_);
  if (got <= 0) {
    if (got == 0) {
      atEnd_ = true;
    } else if (errno == ECANCELED) {
      interrupted_ = true;
      atEnd_ = true;
    } else {
      Fail(errno);
    }
    return false;
  }
  bytesRead_ += static_cast<std::uint64_t>(got);
  next_ = block_.get();
  end_ = next_ + got;
  blockClean_ = false;
  return true;
}

void TextReader::Clean() {
  if (blockClean_) return;
  blockClean_ = true;
  if (char* stop = static_cast<char*>(std::memchr(next_, kEndOfText, static_cast<std::size_t>(end_ - next_)))) {
    end_ = stop;
    atEnd_ = true;
  }
  end_ = DropCarriageReturns(next_, end_);
}

std::size_t TextReader::ReadAcrossBlocks(char* destination, std::size_t count, bool* lineFeedSeen) {
  std::size_t copied = 0;
  while (copied < count) {
    if (next_ == end_ && !Fill()) break;
    const std::size_t take = std::min(count - copied, static_cast<std::size_t>(end_ - next_));
    bool lineFeed;
    if (blockClean_) {
      lineFeed = CopyNotingLineFeeds(destination + copied, next_, take);
    } else {
      const unsigned found = CopyNotingSpecials(destination + copied, next_, take);
      if ((found & kControl) != 0) {
        Clean();  // then copy this piece again from the cleaned block
        continue;
      }
      lineFeed = (found & kLineFeed) != 0;
    }
    if (lineFeedSeen != nullptr) *lineFeedSeen = *lineFeedSeen || lineFeed;
    next_ += take;
    copied += take;
  }
  return copied;
}

std::size_t TextReader::ReadNotingLineFeeds(char* destination, std::size_t count, bool& lineFeedSeen) {
  lineFeedSeen = false;
  if (static_cast<std::size_t>(end_ - next_) >= count) {
    if (blockClean_) {
      lineFeedSeen = CopyNotingLineFeeds(destination, next_, count);
      next_ += count;
      return count;
    }
    const unsigned found = CopyNotingSpecials(destination, next_, count);
    if ((found & kControl) == 0) {
      lineFeedSeen = (found & kLineFeed) != 0;
      next_ += count;
      return count;
    }
  }
  return ReadAcrossBlocks(destination, count, &lineFeedSeen);
}
