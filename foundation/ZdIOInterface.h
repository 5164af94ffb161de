// The abstract file of the library: region locks of an open file object and
// the whole-file operations on file names.
//
// Guarantees:
// - Lock, TryLock and UnLock keep one counted lock object per region
//   (offset, length) in a sorted table, under the object's mutex, so nested
//   locks of a region cost one OS call.  A region held READ cannot be locked
//   WRITE by the same object (and the reverse): that raises the
//   lock-conflict message.  A failing lock operation leaves the table as it
//   was, appends " (<file name>)" to the message and releases the mutex.
// - Offset 0 with length 0 is the whole file.
// - Releasing a WRITE lock (count 1 -> 0) first flushes what was written
//   under it, so another program that takes the region sees those bytes.
// - Copy holds READ on its source and WRITE on its target while it copies;
//   temporary names are really created and unique.
#pragma once

#include <cstdint>

#include "ZdIOLock.h"
#include "ZdStream.h"
#include "ZdVector.h"

// What a long copy reports to, and asks whether it may go on.
class ZdProgressInterface {
 public:
  virtual ~ZdProgressInterface() = default;
  virtual void SetTitle(const char* title) = 0;
  virtual void SetMessage(const char* message) = 0;
  virtual void SetRange(int32_t low, int32_t high) = 0;
  virtual void SetPosition(int32_t position) = 0;
  virtual bool GetContinue() = 0;
};

class ZdIOInterface : public ZdStreamInterface {
 public:
  ZdIOInterface() = default;
  ZdIOInterface(const ZdIOInterface&) = delete;
  ZdIOInterface& operator=(const ZdIOInterface&) = delete;
  ~ZdIOInterface() override;

  void GetStreamName(ZdString& name) const override { name = GetFileName(); }
  virtual ZdIOLock* CreateLock(uint32_t kind, uint64_t offset, uint64_t length) = 0;
  virtual ZdIOInterface* Clone() const = 0;
  virtual ZdIOInterface* OpenNew(const char* file_name, uint32_t flags) const = 0;
  virtual void Close() = 0;
  virtual void Flush() = 0;
  virtual const char* GetFileName() const = 0;
  virtual int64_t GetLength() const = 0;
  virtual bool GetIsEOF() const = 0;
  virtual bool GetIsOpen() const = 0;
  virtual uint32_t GetFlags() const = 0;
  virtual void Open(const char* file_name, uint32_t flags) = 0;
  virtual void Seek(int64_t offset, int origin = 0) = 0;
  virtual int64_t GetPosition() const = 0;
  virtual void Truncate(int64_t count) = 0;

  // Region locks; waits until held / returns whether held / returns whether
  // this object no longer holds the region.
  void Lock(uint32_t kind, uint64_t offset, uint64_t length);
  bool TryLock(uint32_t kind, uint64_t offset, uint64_t length);
  bool UnLock(uint32_t kind, uint64_t offset, uint64_t length);
  // The same, with offset and length as low and high 32-bit words.
  void Lock(uint32_t kind, uint32_t offset_low, uint32_t offset_high, uint32_t length_low, uint32_t length_high);
  bool TryLock(uint32_t kind, uint32_t offset_low, uint32_t offset_high, uint32_t length_low,
               uint32_t length_high);
  bool UnLock(uint32_t kind, uint32_t offset_low, uint32_t offset_high, uint32_t length_low,
              uint32_t length_high);
  // Count of the lock object of a region (0 when none), for inspection.
  int32_t GetLockCount(uint64_t offset, uint64_t length);

  // Whole-file operations.
  static bool Exists(const char* file_name);
  static int64_t GetFileLength(const char* file_name);
  static void Create(const char* file_name);
  static void Delete(const char* file_name);
  static void Copy(const char* destination, const char* source, ZdProgressInterface* progress = nullptr);
  static void Rename(const char* new_name, const char* old_name);
  static const char* GetTempFileName(ZdString& result, const char* folder = nullptr, const char* prefix = nullptr);
  static void CopyBlock(ZdIOInterface& file, int64_t target_offset, int64_t source_offset, int64_t length);
  static void CopyBlockToFile(ZdIOInterface& source, ZdIOInterface& target, int64_t source_offset,
                              int64_t target_offset, int64_t length, ZdProgressInterface* progress = nullptr);

 protected:
  // Deletes the base lock and every lock object (their OS locks end).
  void DeleteLocks();
  // Makes the base lock of a newly opened file.
  void SetupBaseLock();

 private:
  using LockList = ZdSortedVector<ZdIOLock*, ZdPointerVector<ZdIOLock, ZdVector<ZdIOLock*>>,
                                  ZdPredicateLess<ZdIOLock>, ZdPredicateEqual<ZdIOLock>>;

  // The lock object for the region of the base lock, inserted when missing.
  ZdIOLock& LockFor(uint32_t kind, uint64_t offset, uint64_t length);
  // Runs a lock-table operation under the mutex with its failure handling.
  template <class Body>
  auto UnderMutex(const char* function, Body&& body);
  void DropUnheld(uint64_t offset, uint64_t length);

  LockList locks_;
  ZdIOLock* base_lock_ = nullptr;
  ZdMutex mutex_;
};
