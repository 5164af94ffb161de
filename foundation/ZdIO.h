// ZdIO: the library's buffered file, and the file-access area header.
//
// Guarantees:
// - All sequential I/O goes through one buffer (8000 bytes by default,
//   8000 .. 1024000 by SetBufferSize): reading line by line costs one system
//   read per buffer, never one per byte.
// - The logical position is buffer start + index; written bytes stay in the
//   buffer until the next sync (buffer full, Flush, Seek outside the buffer,
//   Truncate, Close) and are then written at their own offset.
// - Every failure throws (ZdFileOpenFailedException for open and delete
//   failures, ZdException otherwise); each named operation adds its entry to
//   the call path.  Offsets are 64-bit.
// - Close writes pending bytes, then ends every lock of the object, and always
//   closes the descriptor; the destructor closes too (dropping any error).
// - With a read limit set, sequential reading never holds more than the
//   limit's bytes: a buffer load that reaches past it raises "File \"<name>\"
//   is larger than <limit> bytes, more than a file of its kind may hold."
//   instead; a device that keeps no position (an endless one such as
//   /dev/zero) is refused the same way, since it cannot be measured.
//
// Open flags: 0x01 read, 0x02 write (read-write), 0x04 text (no effect: the
// line reader takes LF and CR LF on every OS), 0x08 create, 0x10 truncate, 0x20 append; the higher bits are
// ignored.  Flags with neither read nor write raise "Invalid file flags".
#pragma once

#include <cstdint>

#include "ZdIOInterface.h"
#include "ZdString.h"

enum : uint32_t {
  ZDIO_OPEN_READ = 0x01,
  ZDIO_OPEN_WRITE = 0x02,
  ZDIO_OPEN_TEXT = 0x04,
  ZDIO_OPEN_CREATE = 0x08,
  ZDIO_OPEN_TRUNCATE = 0x10,
  ZDIO_OPEN_APPEND = 0x20,
};

class ZdIO : public ZdIOInterface {
 public:
  static constexpr uint32_t kDefaultBufferSize = 8000;
  static constexpr uint32_t kMaxBufferSize = 1024000;

  ZdIO();
  ZdIO(const char* file_name, uint32_t flags);
  ZdIO(const ZdIO& other);
  ~ZdIO() override;

  void Copy(const ZdIO& other);

  ZdIOLock* CreateLock(uint32_t kind, uint64_t offset, uint64_t length) override;
  ZdIOInterface* Clone() const override { return new ZdIO(*this); }
  ZdIOInterface* OpenNew(const char* file_name, uint32_t flags) const override {
    return new ZdIO(file_name, flags);
  }

  void Open(const char* file_name, uint32_t flags) override;
  // As Open, on a descriptor the caller opened (with access that fits the
  // flags) and keeps: Close writes pending bytes and leaves it open.
  // `file_name` names it in messages.
  void OpenDescriptor(int fd, const char* file_name, uint32_t flags);
  void Close() override;
  int32_t Read(void* buffer, int32_t count, bool must_read_all) override;
  void Write(const void* buffer, int32_t count) override;
  // origin 0 start, 1 current position, 2 end.
  void Seek(int64_t offset, int origin = 0) override;
  int64_t GetPosition() const override { return buffer_start_ + index_; }
  void Flush() override;
  // Writes pending bytes and forces the file's data through to the device
  // (for atomic replacement: write a temporary file, FlushToDisk, Rename).
  void FlushToDisk();
  int64_t GetLength() const override;
  bool GetIsEOF() const override;
  bool GetIsOpen() const override { return fd_ != -1; }
  const char* GetFileName() const override { return file_name_.GetCString(); }
  uint32_t GetFlags() const override { return flags_; }
  // Cuts `count` bytes from the end of the file (count 0 empties it).
  void Truncate(int64_t count) override;
  void SetBufferSize(uint32_t size);
  // The most bytes sequential reads may reach (0, the default: no limit).
  // Kept across Open and Close.
  void SetReadLimit(int64_t bytes) { read_limit_ = bytes; }
  int64_t GetReadLimit() const { return read_limit_; }
  uint32_t GetBufferSize() const { return capacity_; }
  // Positioned reads and writes; the logical position does not move.
  int32_t ReadFrom(uint64_t offset, void* buffer, int32_t count, bool must_read_all);
  void WriteTo(uint64_t offset, const void* buffer, int32_t count);

 protected:
  uint32_t ReadLineBytes(char* buffer, uint32_t limit) override;

 private:
  // Writes pending bytes; with `reload`, loads the buffer from the
  // descriptor's position.
  void Sync(bool reload);
  void MoveDescriptor(int64_t position);
  bool PositionAdvanced(int64_t expected) const;
  void CheckReadable() const;
  int32_t PositionedRead(int64_t offset, void* buffer, int32_t count, bool must_read_all);
  [[noreturn]] void ThrowOpenError(const char* action) const;

  // Starts using the open descriptor fd_ (an Open or OpenDescriptor).
  void StartOnDescriptor(bool append);

  int fd_ = -1;
  bool owns_descriptor_ = true;
  uint32_t flags_ = 0;
  ZdString file_name_;
  char* buffer_ = nullptr;
  int32_t index_ = 0;
  int32_t valid_ = 0;
  uint32_t capacity_ = kDefaultBufferSize;
  int64_t buffer_start_ = 0;
  bool clean_ = true;
  int64_t read_limit_ = 0;
};

// Throws ZdFileOpenFailedException "Error in <action> file '<name>'.  <reason>"
// for a C run-time error number (errno, which the os:: file calls set on
// every OS).
[[noreturn]] void ZdThrowFileOpenError(const char* file_name, const char* action, int error_code);
