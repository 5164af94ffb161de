#include "review/ReplacingFile.h"

#include <cerrno>
#include <cstring>

#include "OsFile.h"
#include "OsReplace.h"
#include "platform/text/IoBlockSize.h"

namespace review {
namespace {

constexpr std::size_t kBufferSize = IoBlockSize(1 << 20);

}  // namespace

ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) os::CloseFile(fd_);
}

bool ReplacingFile::Open(const std::string& path) {
  const std::string target = os::ReplaceTarget(path.c_str());
  if (os::FileExists(target.c_str())) {  // may it be written at all?
    const int fd = os::OpenFile(target.c_str(), os::OpenMode{.write = true});
    if (fd < 0) return Fail();
    os::CloseFile(fd);
  }
  replacement_ = std::make_unique<os::FileReplacement>(target);
  fd_ = os::OpenFile(replacement_->TempName().c_str(), os::OpenMode{.write = true, .create = true, .truncate = true});
  if (fd_ < 0) return Fail();
  buffer_.reserve(kBufferSize);
  return true;
}

void ReplacingFile::Write(std::string_view bytes) {
  if (failed_) return;
  if (buffer_.size() + bytes.size() > kBufferSize && !Flush()) return;
  if (bytes.size() >= kBufferSize) {
    if (os::WriteFile(fd_, bytes.data(), static_cast<int64_t>(bytes.size())) != static_cast<int64_t>(bytes.size())) Fail();
    return;
  }
  buffer_.append(bytes);
}

bool ReplacingFile::Flush() {
  if (buffer_.empty()) return true;
  const auto size = static_cast<int64_t>(buffer_.size());
  if (os::WriteFile(fd_, buffer_.data(), size) != size) return Fail();
  buffer_.clear();
  return true;
}

bool ReplacingFile::Commit() {
  if (failed_ || fd_ < 0 || !Flush()) return Fail();
  const int fd = fd_;
  fd_ = -1;
  if (!os::CloseFile(fd) || !replacement_->Commit()) return Fail();
  return true;
}

bool ReplacingFile::Fail() {
  if (!failed_) error_ = std::strerror(errno != 0 ? errno : EIO);
  failed_ = true;
  return false;
}

}  // namespace review
