/*
 * Collects output in one block and passes each full block on, through zlib when packing, to the
 * file, while nudging written ranges towards the device. Open must come before any write, and
 * Finish must end the work, because the destructor does not write what is still buffered. Failures
 * are recorded in error_, which turns later file writes and packing into no-ops.
 */
#include "formats/common/ByteSink.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "OsFile.h"
#include "OsWriteBack.h"

namespace {

constexpr int kGzipOnly = 15 + 16;  // window bits: write a gzip header and trailer
constexpr int kMemoryLevel = 8;

}  // namespace

// Lives on the heap because zlib's internal state points back to the z_stream, which therefore
// must not move once started.
struct ByteSink::Deflater {
  z_stream stream{};
  bool started = false;
  std::unique_ptr<char[]> packed{new char[kBlockSize]};

  ~Deflater() {
    if (started) deflateEnd(&stream);
  }
};

ByteSink::ByteSink() = default;

ByteSink::~ByteSink() {
  if (fd_ >= 0 && ownsFile_) os::CloseFile(fd_);
}

bool ByteSink::Open(const char* path, bool gzip) {
  const int fd = os::OpenFile(path, os::OpenMode{.write = true, .truncate = true});
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  const bool opened = Open(fd, gzip);
  // Set after the inner Open, which resets it to false, and even when that failed, so the
  // descriptor opened here still gets closed.
  ownsFile_ = true;
  return opened;
}

bool ByteSink::Open(int fd, bool gzip) {
  if (fd_ >= 0 && ownsFile_) os::CloseFile(fd_);
  error_.clear();
  syncBehind_.Abandon();
  used_ = 0;
  written_ = started_ = finished_ = syncAsked_ = 0;
  fd_ = fd;
  ownsFile_ = false;
  deflater_.reset();
  block_.reset(new char[kBlockSize]);
  if (gzip) {
    deflater_ = std::make_unique<Deflater>();
    if (deflateInit2(&deflater_->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipOnly, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      error_ = "the gzip encoder cannot be started";
      return false;
    }
    deflater_->started = true;
  }
  return true;
}

// Keeps the first reason; later failures are often just its consequences.
void ByteSink::Fail(const std::string& why) {
  if (error_.empty()) error_ = why;
}

// With 10 bytes of room and 25 to write, it copies 10, flushes, then copies 15. A block filled
// exactly waits for the next byte.
void ByteSink::WriteLarge(const char* data, std::size_t count) {
  while (count > 0) {
    if (used_ == kBlockSize) FlushBlock();
    const std::size_t part = std::min(count, kBlockSize - used_);
    std::memcpy(block_.get() + used_, data, part);
    used_ += part;
    data += part;
    count -= part;
  }
}

void ByteSink::FlushBlock() {
  if (deflater_) {
    Pack(block_.get(), used_, false);
  } else {
    WriteToFile(block_.get(), used_);
  }
  // Reset even after a failure, so writers still find room.
  used_ = 0;
}

void ByteSink::WriteToFile(const char* data, std::size_t count) {
  if (Failed() || count == 0) return;
  const std::int64_t written = os::WriteFile(fd_, data, static_cast<std::int64_t>(count));
  if (written != static_cast<std::int64_t>(count)) {
    Fail(written < 0 ? std::strerror(errno) : "the disk is full");
    return;
  }
  written_ += written;
  WriteBehind();
}

// When written_ reaches 32 MB in 8 MB steps, [24, 32) is started, [0, 8) is finished and the first
// sync is requested.
void ByteSink::WriteBehind() {
  if (written_ - started_ < kWriteBehind) return;
  if (syncBehind_.Failed() && !syncBehind_.Finish()) {
    Fail(std::strerror(errno));
    return;
  }
  if (!os::StartWriteBack(fd_, started_, written_ - started_)) {
    Fail(std::strerror(errno));
    return;
  }
  started_ = written_;
  const std::int64_t settled = started_ - kWriteLag;
  if (settled > finished_) {
    if (!os::FinishWriteBack(fd_, finished_, settled - finished_)) {
      Fail(std::strerror(errno));
      return;
    }
    finished_ = settled;
  }
  if (written_ - syncAsked_ >= kSyncBehind) {
    syncBehind_.Request(fd_);
    syncAsked_ = written_;
  }
}

void ByteSink::Pack(const char* data, std::size_t count, bool last) {
  if (Failed()) return;
  z_stream& z = deflater_->stream;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  z.avail_in = static_cast<uInt>(count);
  int status;
  do {
    z.next_out = reinterpret_cast<Bytef*>(deflater_->packed.get());
    z.avail_out = static_cast<uInt>(kBlockSize);
    status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    if (status == Z_STREAM_ERROR) {
      Fail("the gzip encoder failed");
      return;
    }
    WriteToFile(deflater_->packed.get(), kBlockSize - z.avail_out);
    // A full output buffer may mean more is pending, so the loop runs again; Z_BUF_ERROR then
    // merely says nothing was left.
    if (Failed()) return;
  } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
}

bool ByteSink::Finish() {
  if (fd_ < 0) return false;
  if (deflater_) {
    Pack(block_.get(), used_, true);
  } else {
    WriteToFile(block_.get(), used_);
  }
  used_ = 0;
  // The sync must end before the descriptor it uses is closed.
  if (!syncBehind_.Finish()) Fail(std::strerror(errno));
  if (ownsFile_ && !os::CloseFile(fd_)) Fail(std::strerror(errno));
  fd_ = -1;
  return !Failed();
}
