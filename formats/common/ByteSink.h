// ByteSink: writes bytes to a file exactly as given, or packed as gzip data.
//
// Bytes are gathered in one buffer allocated at Open and handed to the system
// in large blocks. The file is written behind (platform/os/OsWriteBack.h):
// every few megabytes handed over start on their way to the device while the
// run goes on, and every few tens of megabytes a helper thread syncs the file,
// so the sync that makes a finished output durable waits for little more than
// the last of them, and a long output does not fill the system's cache. The
// first failure (a full disk, a write error the device reports, a failed
// sync, a broken gzip encoder) makes the sink fail for good: later bytes are
// dropped and Finish returns false with Error set.
#ifndef ICD_FORMATS_COMMON_BYTESINK_H
#define ICD_FORMATS_COMMON_BYTESINK_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "OsWriteBack.h"
#include "formats/common/CopyBytes.h"
#include "platform/text/IoBlockSize.h"

class ByteSink {
 public:
  static constexpr std::size_t kBlockSize = IoBlockSize(1 << 18);

  ByteSink();
  ~ByteSink();
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;

  // Opens an existing file for writing and empties it; packs what is written
  // as gzip when gzip is true. False with Error set.
  bool Open(const char* path, bool gzip);
  // Writes to the open descriptor fd from its current position; the caller
  // keeps it (a staged replacement, os::FileReplacement) and closes it after
  // Finish, which leaves it open. False with Error set.
  bool Open(int fd, bool gzip);

  // Short pieces (a separator, a code) are copied without a call.
  void Write(const char* data, std::size_t count) {
    if (count <= kBlockSize - used_) {
      CopyBytes(block_.get() + used_, data, count);
      used_ += count;
      return;
    }
    WriteLarge(data, count);
  }
  void Write(std::string_view text) { Write(text.data(), text.size()); }

  // Room for count bytes (at most kBlockSize) after what is buffered, for a
  // writer that puts a record together in place and then hands over the
  // bytes up to end with Commit: one test for room per record, not per piece.
  char* Reserve(std::size_t count) {
    if (count > kBlockSize - used_) FlushBlock();
    return block_.get() + used_;
  }
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - block_.get()); }

  // Writes what is buffered, ends the gzip data, waits for the sync under
  // way and closes the file (not a descriptor given to Open); false (with
  // Error set) when anything failed.
  bool Finish();

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  struct Deflater;

  void WriteLarge(const char* data, std::size_t count);
  void FlushBlock();
  void WriteToFile(const char* data, std::size_t count);
  // Starts the bytes handed over since the last start on their way to the
  // device once there are kWriteBehind of them, and finishes those started
  // kWriteLag or more bytes before: the device has had the time of writing
  // that much to take them, so finishing them seldom waits, and the cache
  // holds at most some kWriteLag + kWriteBehind bytes of the output. Every
  // kSyncBehind bytes it asks for a sync in the background.
  void WriteBehind();
  void Pack(const char* data, std::size_t count, bool last);
  void Fail(const std::string& why);

  static constexpr std::int64_t kWriteBehind = 8 << 20;
  static constexpr std::int64_t kWriteLag = 3 * kWriteBehind;
  static constexpr std::int64_t kSyncBehind = 4 * kWriteBehind;

  int fd_ = -1;
  bool ownsFile_ = true;  // false for a descriptor given to Open
  std::int64_t written_ = 0;     // bytes handed to the file
  std::int64_t started_ = 0;     // [0, started_) is on its way to the device
  std::int64_t finished_ = 0;    // [0, finished_) is on the device and out of the cache
  std::int64_t syncAsked_ = 0;   // a sync of [0, syncAsked_) was asked for
  os::SyncBehind syncBehind_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  std::unique_ptr<Deflater> deflater_;
  std::string error_;
};

#endif  // ICD_FORMATS_COMMON_BYTESINK_H
