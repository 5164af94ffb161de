// Region locks of an open file object and the OS capability word.
//
// Guarantees:
// - A ZdIOLock is counted: nested Lock calls on one lock object take the
//   operating-system lock once (count 0 -> 1) and release it once (1 -> 0).
// - A ZdOSLock maps onto the OS region locks of its descriptor.  When the
//   capability word has kZdExtendedLocks, READ is shared and WRITE
//   exclusive, and a refused TryLock returns false at once.  Otherwise (the
//   plain-lock path) every lock is exclusive (shared on a read-only
//   descriptor, where POSIX allows no other), covers the low 32 bits of
//   offset and length, and a waiting Lock polls, yielding between tries.
// - Destroying a ZdOSLock whose count is above 0 releases its OS lock.
// - A WRITE lock needs the file opened for writing (flag 0x02): on a file
//   opened for reading only, an extended WRITE Lock or TryLock raises "Could
//   not lock file -- a WRITE lock needs the file opened for writing; it is
//   open for reading only" before the OS is asked, on every OS alike.  READ
//   locks work on any open file.
#pragma once

#include <cstdint>
#include <mutex>

enum : uint32_t { ZDIO_LOCK_READ = 0x100, ZDIO_LOCK_WRITE = 0x200 };

// "READ" or "WRITE" for messages.
const char* ZdLockKindName(uint32_t kind);

class ZdIOLock {
 public:
  ZdIOLock(uint32_t kind, uint64_t offset, uint64_t length) : offset_(offset), length_(length), kind_(kind) {}
  virtual ~ZdIOLock() = default;
  virtual ZdIOLock* Clone() const = 0;

  void Lock();
  bool TryLock();
  // Returns whether the count is now 0.
  bool Unlock();
  // Releases a held lock, then describes another region with count 0.
  void Reset(uint32_t kind, uint64_t offset, uint64_t length);

  uint64_t GetOffset() const { return offset_; }
  uint64_t GetLength() const { return length_; }
  uint32_t GetKind() const { return kind_; }
  int32_t GetCount() const { return count_; }

  // Ordered by offset, then length; equal when both are equal.
  bool operator<(const ZdIOLock& other) const {
    return offset_ != other.offset_ ? offset_ < other.offset_ : length_ < other.length_;
  }
  bool operator==(const ZdIOLock& other) const { return offset_ == other.offset_ && length_ == other.length_; }

 protected:
  virtual void TrueLock() = 0;
  virtual bool TrueTryLock() = 0;
  virtual void TrueUnlock() = 0;

  uint64_t offset_;
  uint64_t length_;
  uint32_t kind_;
  int32_t count_ = 0;
};

class ZdOSLock : public ZdIOLock {
 public:
  ZdOSLock(int fd, uint32_t kind, uint64_t offset, uint64_t length) : ZdIOLock(kind, offset, length), fd_(fd) {}
  ~ZdOSLock() override;
  ZdIOLock* Clone() const override;

 protected:
  void TrueLock() override;
  bool TrueTryLock() override;
  void TrueUnlock() override;

 private:
  void OldLock();
  bool OldTryLock();
  void OldUnlock();
  uint64_t OldOffset() const;
  uint64_t OldLength() const;

  int fd_;
};

// Bit of the capability word: shared and exclusive locks, waiting or not.
constexpr uint32_t kZdExtendedLocks = 0x2;

class ZdIOSystem {
 public:
  // Records what the operating system offers: 7 on POSIX (extended locks).
  static void SetOSCapabilities();
  static uint32_t GetOSCapabilities() { return capabilities_; }
  // For tests of the plain-lock path.
  static void SetCapabilityWord(uint32_t word) { capabilities_ = word; }

 private:
  static inline uint32_t capabilities_ = 0;
};

// Serialises the lock operations of one file object.
class ZdMutex {
 public:
  void Lock() { mutex_.lock(); }
  void Unlock() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};
