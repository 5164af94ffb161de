/*
 * Serves a file's bytes on demand, sending gzip data through zlib on the way. Open reads no data;
 * the first Read runs Start, whose look at the leading bytes decides whether this and later calls
 * go to ReadFromFile or ReadUnpacked. Both get file bytes through ReadSome. The range from
 * packedStart_ to packedEnd_ in packed_ holds bytes taken from the file but not yet consumed,
 * including those Start read. Once Fail has set an error, Read returns 0 until the next Open.
 */
#include "formats/common/ByteSource.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "OsFile.h"
#include "batch/RunBlockSizes.h"
#include "OsError.h"
#include "OsStream.h"

namespace {

constexpr unsigned char kGzipMagic[2] = {0x1f, 0x8b};
constexpr int kGzipOnly = 15 + 16;  // window bits: a gzip header and trailer, nothing else

std::string SystemError(int number) { return os::ErrnoText(number); }

}  // namespace

struct ByteSource::Inflater {
  // Set only after inflateInit2 succeeds, so the destructor never ends a stream that was not
  // initialised.
  z_stream stream{};
  bool started = false;
  bool memberEnded = false;  // the last member read was complete

  ~Inflater() {
    if (started) inflateEnd(&stream);
  }
};

ByteSource::ByteSource() = default;
ByteSource::~ByteSource() { Close(); }

bool ByteSource::Open(const char* path) {
  Close();
  error_.clear();
  interrupted_ = false;
  fd_ = os::OpenStream(path, os::OpenMode{}, stopRequested_);
  os::FileStatus status;
  if (fd_ >= 0 && (!os::StatusOfFile(fd_, status) || status.folder)) {
    // Close may change errno, so the reason is saved first and put back for the error text below.
    const int number = status.folder ? EISDIR : errno;
    Close();
    errno = number;
  }
  if (fd_ < 0) {
    interrupted_ = errno == ECANCELED;
    error_ = SystemError(errno);
    return false;
  }
  size_ = status.regular ? static_cast<std::uint64_t>(status.size) : 0;
  started_ = compressed_ = fileEnded_ = false;
  taken_ = 0;
  packed_.reset(new char[kBlockSize]);
  packedStart_ = packedEnd_ = 0;
  return true;
}

// Leaves error_ and interrupted_ alone, so the reason for a failure can still be read after
// closing. Calling it twice does no harm.
void ByteSource::Close() {
  inflater_.reset();
  packed_.reset();
  if (fd_ >= 0) os::CloseFile(fd_);
  fd_ = -1;
}

void ByteSource::Fail(const std::string& why) {
  // The first reason is kept; later failures do not replace it.
  if (error_.empty()) error_ = why;
}

std::size_t ByteSource::ReadSome(char* destination, std::size_t capacity) {
  // A run block size of 0 sets no limit here.
  if (const std::size_t most = CurrentRunBlockSizes().input; most != 0) capacity = std::min(capacity, most);
  const std::int64_t got =
      os::ReadStream(fd_, destination, static_cast<std::int64_t>(capacity), stopRequested_);
  if (got <= 0) {
    if (got < 0) {
      interrupted_ = errno == ECANCELED;
      Fail(SystemError(errno));
    }
    // Set after an error too, so that loops waiting for more bytes stop.
    fileEnded_ = true;
    return 0;
  }
  taken_ += static_cast<std::uint64_t>(got);
  return static_cast<std::size_t>(got);
}

// A pipe may hand over its first byte alone: reading goes on until the two
// bytes that tell gzip data are there, or the data ends.
bool ByteSource::Start() {
  started_ = true;
  while (packedEnd_ < 2 && !fileEnded_) packedEnd_ += ReadSome(packed_.get() + packedEnd_, kBlockSize - packedEnd_);
  if (Failed()) return false;
  compressed_ = packedEnd_ >= 2 && std::memcmp(packed_.get(), kGzipMagic, 2) == 0;
  if (!compressed_) return true;
  inflater_ = std::make_unique<Inflater>();
  if (inflateInit2(&inflater_->stream, kGzipOnly) != Z_OK) {
    Fail("the gzip decoder cannot be started");
    return false;
  }
  inflater_->started = true;
  return true;
}

std::size_t ByteSource::Read(char* destination, std::size_t capacity) {
  if (fd_ < 0 || Failed() || capacity == 0) return 0;
  if (!started_ && !Start()) return 0;
  return compressed_ ? ReadUnpacked(destination, capacity) : ReadFromFile(destination, capacity);
}

std::size_t ByteSource::ReadFromFile(char* destination, std::size_t capacity) {
  // Start's bytes must go out first to keep the file's order; after them, reads go straight into
  // destination without passing through packed_.
  if (packedStart_ < packedEnd_) {  // what Start read ahead
    const std::size_t count = std::min(capacity, packedEnd_ - packedStart_);
    std::memcpy(destination, packed_.get() + packedStart_, count);
    packedStart_ += count;
    return count;
  }
  return fileEnded_ ? 0 : ReadSome(destination, capacity);
}

std::size_t ByteSource::ReadUnpacked(char* destination, std::size_t capacity) {
  z_stream& z = inflater_->stream;
  // avail_out has 32 bits: a capacity of 4 GiB would become 0 in the cast and the call would look
  // like the end of the data. Capacity itself is lowered because the produced count is worked out
  // from it.
  capacity = std::min<std::size_t>(capacity, 1u << 30);
  z.next_out = reinterpret_cast<Bytef*>(destination);
  z.avail_out = static_cast<uInt>(capacity);
  while (z.avail_out > 0) {
    if (packedStart_ == packedEnd_) {
      // Truncation shows only when more input is needed, so a caller must read until 0 to know the
      // data was whole.
      if (fileEnded_) {
        if (!inflater_->memberEnded) Fail("the gzip data ends early: the file is incomplete");
        break;
      }
      packedStart_ = 0;
      packedEnd_ = ReadSome(packed_.get(), kBlockSize);
      if (Failed()) break;
      continue;
    }
    // The reset waits until more bytes are present; done at the member's end, it would make a
    // complete file look cut short.
    if (inflater_->memberEnded) {  // another member follows the last one
      inflateReset(&z);
      inflater_->memberEnded = false;
    }
    z.next_in = reinterpret_cast<Bytef*>(packed_.get() + packedStart_);
    z.avail_in = static_cast<uInt>(packedEnd_ - packedStart_);
    const int status = inflate(&z, Z_NO_FLUSH);
    // inflate may stop before using all its input: with packedEnd_ at 1000 and 200 bytes left
    // over, the next round starts at 800.
    packedStart_ = packedEnd_ - z.avail_in;
    if (status == Z_STREAM_END) {
      inflater_->memberEnded = true;
    } else if (status != Z_OK && status != Z_BUF_ERROR) {
      Fail(std::string("the gzip data is damaged (") + (z.msg != nullptr ? z.msg : "unknown fault") + ")");
      break;
    }
  }
  const std::size_t produced = capacity - z.avail_out;
  // After a failure, bytes unpacked earlier in this same call are not reported.
  return Failed() ? 0 : produced;
}
