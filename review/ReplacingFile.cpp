/*
 * Gathers small writes in a buffer and sends them to the descriptor of an os::FileReplacement,
 * whose Commit completes the job. Open comes first, then Write, then Commit. A failure sticks:
 * later writes are dropped and Commit returns false.
 */
#include "review/ReplacingFile.h"

#include <cerrno>
#include <cstring>

#include "OsFile.h"
#include "OsError.h"
#include "OsReplace.h"
#include "platform/text/IoBlockSize.h"

namespace review {
namespace {

constexpr std::size_t kBufferSize = IoBlockSize(1 << 20);

}  // namespace

ReplacingFile::ReplacingFile() : replacement_(std::make_unique<os::FileReplacement>()) {}

ReplacingFile::~ReplacingFile() = default;

bool ReplacingFile::Open(const std::string& path) {
  if (!replacement_->Begin(path)) return Fail();
  buffer_.reserve(kBufferSize);
  return true;
}

bool ReplacingFile::WriteNow(std::string_view bytes) {
  const auto size = static_cast<int64_t>(bytes.size());
  return os::WriteFile(replacement_->Descriptor(), bytes.data(), size) == size || Fail();
}

void ReplacingFile::Write(std::string_view bytes) {
  if (failed_) return;
  // Flushing first keeps the bytes in order, also when the large piece below bypasses the buffer.
  if (buffer_.size() + bytes.size() > kBufferSize && !Flush()) return;
  if (bytes.size() >= kBufferSize) {
    WriteNow(bytes);
    return;
  }
  buffer_.append(bytes);
}

bool ReplacingFile::Flush() {
  if (buffer_.empty()) return true;
  if (!WriteNow(buffer_)) return false;
  buffer_.clear();
  return true;
}

bool ReplacingFile::Commit() {
  // The buffered rest must reach the descriptor before the replacement is committed.
  if (failed_ || replacement_->Descriptor() < 0 || !Flush() || !replacement_->Commit()) return Fail();
  return true;
}

bool ReplacingFile::Fail() {
  // Keeps the first failure's text, since Commit calls Fail again after a failed Write.
  if (!failed_) error_ = os::ErrnoText(errno != 0 ? errno : EIO);
  failed_ = true;
  return false;
}

}  // namespace review
