/*
 * Writes a file through a temporary beside its target, which is replaced only when Commit puts the
 * finished file over it. Bytes gather in one block that Drain empties to the descriptor. The first
 * error sticks: later blocks are dropped, and Commit then removes the temporary and returns false.
 * Create comes first, then the writes, then Commit, which calls Finish itself; destruction without
 * a Commit discards the temporary.
 */
#include "formats/csv/PendingFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "OsError.h"
#include "OsFile.h"
#include "OsReplace.h"
#include "platform/text/FileIdentity.h"

namespace {

// A name beside target that no other writer uses: the process number and a
// counter keep two runs, and two files of one run, apart.
std::string TemporaryNameBeside(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = os::FolderOf(target);
  const std::string::size_type slash = target.rfind('/');
  const std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 64);
  return folder + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".part";
}

}  // namespace

// A block of zero bytes would leave WriteLarge looping without progress.
PendingFile::PendingFile(std::size_t blockSize) : blockSize_(blockSize < 2 ? 2 : blockSize) {}

PendingFile::~PendingFile() { Abandon(); }

bool PendingFile::Create(const std::string& target) {
  Abandon();
  error_.clear();
  target_ = os::ReplaceTarget(target.c_str());
  if (os::FileExists(target_.c_str())) {
    // The probe asks for write access but no truncation, so the old content stays while the run
    // may still fail.
    const int probe = os::OpenFile(target_.c_str(), os::OpenMode{.write = true});
    if (probe < 0) {
      Fail(errno);
      return false;
    }
    const bool plain = IdentityOfDescriptor(probe).regular;
    os::CloseFile(probe);
    if (!plain) {  // a device or a pipe cannot be replaced by a renamed file
      error_ = "it is not a plain file";
      return false;
    }
  }
  temporary_ = TemporaryNameBeside(target_);
  fd_ = os::OpenFile(temporary_.c_str(), os::OpenMode{.write = true, .create = true, .truncate = true});
  if (fd_ < 0) {
    Fail(errno);
    // Without a name, Abandon has nothing to remove and Finish returns false.
    temporary_.clear();
    return false;
  }
  if (!block_) block_ = std::make_unique_for_overwrite<char[]>(blockSize_);
  used_ = 0;
  return true;
}

void PendingFile::WriteLarge(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == blockSize_) Drain();
    const std::size_t room = blockSize_ - used_;
    const std::size_t part = bytes.size() < room ? bytes.size() : room;
    std::memcpy(block_.get() + used_, bytes.data(), part);
    used_ += part;
    bytes.remove_prefix(part);
  }
}

void PendingFile::Drain() {
  if (fd_ >= 0 && !Failed() && used_ > 0) {
    const auto count = static_cast<std::int64_t>(used_);
    if (os::WriteFile(fd_, block_.get(), count) != count) Fail(errno == 0 ? EIO : errno);
  }
  // Emptied even after a failure, so that WriteLarge finds room again and its loop ends.
  used_ = 0;
}

void PendingFile::Fail(int errorNumber) {
  if (error_.empty()) error_ = os::ErrorText(errorNumber);
}

bool PendingFile::Finish() {
  // A name still held without a descriptor means an earlier Finish closed the file, so Commit may
  // follow an explicit Finish.
  if (fd_ < 0) return !temporary_.empty() && !Failed();
  Drain();
  if (!Failed() && !os::SyncFile(fd_)) Fail(errno);
  if (!os::CloseFile(fd_) && !Failed()) Fail(errno);
  fd_ = -1;
  return !Failed();
}

bool PendingFile::Commit() {
  if (!Finish() || !os::ReplaceFile(temporary_.c_str(), target_.c_str())) {
    // Fail keeps the first error text, so a cause recorded by Finish is not overwritten here.
    if (!temporary_.empty()) Fail(errno);
    Abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void PendingFile::Abandon() {
  if (fd_ >= 0) os::CloseFile(fd_);
  fd_ = -1;
  if (!temporary_.empty()) os::RemoveFile(temporary_.c_str());
  temporary_.clear();
  used_ = 0;
}
