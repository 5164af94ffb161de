#include "review/ReplacingFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "OsFile.h"
#include "OsReplace.h"

namespace review {
namespace {

constexpr std::size_t kBufferSize = 1 << 20;

// Unique within the folder, hidden, and short enough beside a long name.
std::string TempNameBeside(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = os::FolderOf(target);
  const std::string name = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1, 64);
  return folder + "/." + name + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
}

}  // namespace

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) os::CloseFile(fd_);
  if (!temp_.empty()) os::RemoveFile(temp_.c_str());
}

bool ReplacingFile::Open(const std::string& path) {
  target_ = os::ReplaceTarget(path.c_str());
  if (os::FileExists(target_.c_str())) {  // may it be written at all?
    const int fd = os::OpenFile(target_.c_str(), os::OpenMode{.write = true});
    if (fd < 0) return Fail();
    os::CloseFile(fd);
  }
  const std::string temp = TempNameBeside(target_);
  fd_ = os::OpenFile(temp.c_str(), os::OpenMode{.write = true, .create = true, .truncate = true});
  if (fd_ < 0) return Fail();
  temp_ = temp;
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
  if (failed_ || fd_ < 0 || !Flush() || !os::SyncFile(fd_)) return Fail();
  const int fd = fd_;
  fd_ = -1;
  if (!os::CloseFile(fd)) return Fail();
  if (!os::ReplaceFile(temp_.c_str(), target_.c_str())) return Fail();
  temp_.clear();  // handed over
  return true;
}

bool ReplacingFile::Fail() {
  if (!failed_) error_ = std::strerror(errno != 0 ? errno : EIO);
  failed_ = true;
  return false;
}

}  // namespace review
