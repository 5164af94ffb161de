#include "platform/text/TextWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "OsError.h"
#include "OsFile.h"
#include "OsLock.h"
#include "OsStream.h"

namespace {

// A new file gets read and write permission, narrowed by the umask on POSIX.
// Every file is opened for writing only (OsStream.h).
constexpr os::OpenMode kCreateNew{.write = true, .create = true, .exclusive = true};
constexpr os::OpenMode kExisting{.write = true};
constexpr os::OpenMode kCreateOrOpen{.write = true, .create = true};

}  // namespace

TextWriter::TextWriter(std::size_t blockSize, std::size_t unitMarks)
    : blockSize_(std::clamp<std::size_t>(blockSize, 2, UINT32_MAX)),
      unitMarkCapacity_(std::max<std::size_t>(unitMarks, 1)) {}

void TextWriter::SetBlockSize(std::size_t blockSize) {
  blockSize_ = std::clamp<std::size_t>(blockSize, 2, UINT32_MAX);
  block_.reset();
}

TextWriter::~TextWriter() {
  if (fd_ >= 0 && ownsFile_) os::CloseFile(fd_);
}

void TextWriter::Reset() {
  if (fd_ >= 0 && ownsFile_) os::CloseFile(fd_);
  fd_ = -1;
  ownsFile_ = true;
  failed_ = false;
  errorNumber_ = 0;
  error_.clear();
  used_ = unitMarks_ = 0;
  unitsWritten_ = 0;
  bytesInFile_ = lastUnitEnd_ = 0;
  writesUnits_ = false;
  path_.clear();
  created_ = false;
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(blockSize_);
  if (!unitEnds_) unitEnds_ = std::make_unique_for_overwrite<std::uint32_t[]>(unitMarkCapacity_);
}

bool TextWriter::Open(const char* path) {
  Reset();
  path_ = path;
  fd_ = os::OpenStream(path, kCreateNew, stopRequested_);
  if (fd_ >= 0) {
    created_ = true;
  } else if (errno == EEXIST) {
    fd_ = os::OpenStream(path, kExisting, stopRequested_);
    // A name that exists but leads nowhere (a dangling link): create its target.
    if (fd_ < 0 && errno == ENOENT) fd_ = os::OpenStream(path, kCreateOrOpen, stopRequested_);
  }
  if (fd_ < 0) {
    Fail(errno);
    return false;
  }
  return true;
}

void TextWriter::OpenDescriptor(int fd) {
  Reset();
  fd_ = fd;
  ownsFile_ = false;
}

bool TextWriter::Empty() {
  if (failed_) return false;
  // Only a plain file with content is truncated: a new or empty file needs
  // nothing (and truncating one would make some file systems write it out in
  // full at close), and a device cannot be emptied.
  os::FileStatus status;
  if (!os::StatusOfFile(fd_, status)) {
    Fail(errno);
    return false;
  }
  if (status.regular && status.size > 0 && !os::SetFileLength(fd_, 0)) Fail(errno);
  return !failed_;
}

os::LockResult TextWriter::Claim() {
  const FileIdentity identity = Identity();
  if (identity.error != 0) {
    errno = identity.error;
    return os::LockResult::kFailed;
  }
  if (!identity.regular) return os::LockResult::kLocked;
  return os::ClaimFile(fd_);
}

void TextWriter::Discard() {
  if (fd_ >= 0 && ownsFile_) os::CloseFile(fd_);
  fd_ = -1;
  if (created_) os::RemoveFile(path_.c_str());
  created_ = false;
  used_ = unitMarks_ = 0;
}

bool TextWriter::Close() {
  if (fd_ < 0) return !failed_;
  Flush();
  if (ownsFile_ && !os::CloseFile(fd_) && !failed_) Fail(errno);
  fd_ = -1;
  return !failed_;
}

void TextWriter::Fail(int errorNumber) {
  if (failed_) return;
  failed_ = true;
  errorNumber_ = errorNumber;
  error_ = os::ErrnoText(errorNumber);
}

void TextWriter::Append(const char* data, std::size_t count) {
  while (count > 0 && !failed_) {
    if (used_ == blockSize_) Flush();
    const std::size_t take = std::min(count, blockSize_ - used_);
    std::memcpy(block_.get() + used_, data, take);
    used_ += take;
    data += take;
    count -= take;
  }
}

void TextWriter::Write(const char* data, std::size_t count) {
  while (count > 0) {
    const char* lineFeed = static_cast<const char*>(std::memchr(data, '\n', count));
    const std::size_t plain = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - data) : count;
    Append(data, plain);
    if (lineFeed == nullptr) return;
    Append("\r\n", 2);
    data += plain + 1;
    count -= plain + 1;
  }
}

bool TextWriter::Flush() {
  WritePrefix(used_);
  return !failed_;
}

void TextWriter::FlushWholePages() {
  const std::size_t whole = used_ / kPageSize * kPageSize;
  WritePrefix(whole == 0 ? used_ : whole);
}

// Hands the first bytes of the buffer to the system and keeps the rest (and
// the marks of the units that end in it) at the start of the buffer.
void TextWriter::WritePrefix(std::size_t bytes) {
  std::size_t done = 0;
  if (bytes > 0 && !failed_) {
    errno = 0;
    const std::int64_t wrote = os::WriteStream(fd_, block_.get(), static_cast<std::int64_t>(bytes), stopRequested_);
    if (wrote > 0) done = static_cast<std::size_t>(wrote);
    if (done < bytes) Fail(errno != 0 ? errno : ENOSPC);
  }
  // Units that end within what reached the file are complete.
  std::uint32_t* ends = unitEnds_.get();
  const std::size_t complete = static_cast<std::size_t>(std::upper_bound(ends, ends + unitMarks_, done) - ends);
  unitsWritten_ += complete;
  if (complete > 0) lastUnitEnd_ = bytesInFile_ + ends[complete - 1];
  bytesInFile_ += done;
  if (failed_) {  // nothing more reaches the file
    CutBackToLastWholeUnit();
    used_ = unitMarks_ = 0;
    return;
  }
  std::memmove(block_.get(), block_.get() + bytes, used_ - bytes);
  used_ -= bytes;
  for (std::size_t i = complete; i < unitMarks_; ++i) ends[i - complete] = ends[i] - static_cast<std::uint32_t>(bytes);
  unitMarks_ -= complete;
}

// After a failed write the file may end in part of a unit; a plain file is cut
// back so that it holds only whole units (the ones counted as written). Bytes
// written outside units (none after the last unit) are kept.
void TextWriter::CutBackToLastWholeUnit() {
  if (!writesUnits_ || bytesInFile_ == lastUnitEnd_) return;
  os::FileStatus status;
  if (!os::StatusOfFile(fd_, status) || !status.regular) return;
  if (static_cast<std::uint64_t>(status.size) > lastUnitEnd_)
    os::SetFileLength(fd_, static_cast<std::int64_t>(lastUnitEnd_));
  bytesInFile_ = lastUnitEnd_;
}
