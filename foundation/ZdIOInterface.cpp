/*
 * Keeps the table of region locks a file object holds, and offers whole-file operations by name.
 * Lock, TryLock and UnLock run under one mutex and use base_lock_ as a search key, reset to the
 * requested region and looked up in locks_; a region not found gets a clone of it. The key exists
 * only between SetupBaseLock and DeleteLocks, so locking needs an open file. The operations by
 * name work through temporary ZdIO objects: Copy locks both files and streams through
 * CopyBlockToFile, and Rename falls back on Copy and Delete.
 */
#include "ZdIOInterface.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "OsError.h"
#include "OsFile.h"
#include "OsTemp.h"
#include "ZdException.h"
#include "ZdIO.h"

namespace {

constexpr const char* kModule = "ZdIOInterface";
constexpr int64_t kCopyChunk = 8192;

// Holds a ZdMutex for one scope.
class MutexHolder {
 public:
  explicit MutexHolder(ZdMutex& mutex) : mutex_(mutex) { mutex_.Lock(); }
  ~MutexHolder() { mutex_.Unlock(); }
  // A copied holder would unlock the same mutex a second time.
  MutexHolder(const MutexHolder&) = delete;
  MutexHolder& operator=(const MutexHolder&) = delete;

 private:
  ZdMutex& mutex_;
};

// Widened before the shift, because shifting a 32-bit value by 32 is undefined. Low 5 and high 1
// give 4294967301.
uint64_t Join(uint32_t low, uint32_t high) { return (uint64_t{high} << 32) | low; }

}  // namespace

ZdIOInterface::~ZdIOInterface() { DeleteLocks(); }

// ---- the lock table ----------------------------------------------------------------------------

void ZdIOInterface::DeleteLocks() {
  delete base_lock_;
  base_lock_ = nullptr;
  locks_.RemoveAllElements();
}

void ZdIOInterface::SetupBaseLock() {
  delete base_lock_;
  // Cleared before CreateLock, so that if it throws, no pointer to the deleted lock remains for
  // DeleteLocks to delete again.
  base_lock_ = nullptr;
  base_lock_ = CreateLock(ZDIO_LOCK_READ, 0, 0);
}

template <class Body>
auto ZdIOInterface::UnderMutex(const char* function, Body&& body) {
  try {
    MutexHolder holder(mutex_);
    return body();
  } catch (ZdException& error) {
    error.SetMessage("%s (%s)", error.GetMessage(), GetFileName());
    error.AddCallPath(function, kModule, nullptr);
    throw;
  }
}

// Finds or creates the table entry for a region without locking it. The caller must hold the
// mutex, because base_lock_ is shared as the search key, and must call DropUnheld if the lock is
// then not obtained.
ZdIOLock& ZdIOInterface::LockFor(uint32_t kind, uint64_t offset, uint64_t length) {
  if (base_lock_ == nullptr) ThrowZdException("Base lock not setup", kModule);
  base_lock_->Reset(kind, offset, length);
  int32_t index = locks_.Find(base_lock_);
  if (index >= 0) {
    ZdIOLock* held = locks_[index];
    // One region has one entry, whatever its kind. While a READ lock on it is held, asking for
    // WRITE on the same region throws; an entry with count 0 is simply changed to the new kind.
    if (held->GetKind() != kind) {
      if (held->GetCount() > 0)
        ThrowZdException("Could not establish a %s lock of length %lld at offset %lld; %s lock already held!", kModule,
                         ZdLockKindName(kind), static_cast<long long>(length), static_cast<long long>(offset),
                         ZdLockKindName(held->GetKind()));
      held->Reset(kind, offset, length);
    }
    return *held;
  }
  // The unique_ptr frees the clone if AddElement throws; once the table has it, release leaves the
  // table as the owner.
  std::unique_ptr<ZdIOLock> fresh(base_lock_->Clone());
  locks_.AddElement(fresh.get());
  return *fresh.release();
}

// A lock object that holds nothing must not stay in the table, or it would
// stand in the way of a later lock of another kind.
void ZdIOInterface::DropUnheld(uint64_t offset, uint64_t length) {
  // Keeps the key's own kind and changes only the region, as the kind plays no part in this
  // search. An entry that is still held from an earlier Lock has a count above 0 and stays.
  base_lock_->Reset(base_lock_->GetKind(), offset, length);
  int32_t index = locks_.Find(base_lock_);
  if (index >= 0 && locks_[index]->GetCount() == 0) locks_.RemoveElement(index);
}

void ZdIOInterface::Lock(uint32_t kind, uint64_t offset, uint64_t length) {
  UnderMutex("Lock()", [&] {
    ZdIOLock& lock = LockFor(kind, offset, length);
    try {
      lock.Lock();
    } catch (...) {
      DropUnheld(offset, length);
      throw;
    }
  });
}

bool ZdIOInterface::TryLock(uint32_t kind, uint64_t offset, uint64_t length) {
  return UnderMutex("TryLock()", [&] {
    ZdIOLock& lock = LockFor(kind, offset, length);
    bool held = false;
    try {
      held = lock.TryLock();
    } catch (...) {
      DropUnheld(offset, length);
      throw;
    }
    if (!held) DropUnheld(offset, length);
    return held;
  });
}

// A region that is not in the table counts as released and gives true. The kind is only put into
// the key and is not compared with that of the entry found. When Unlock returns false, the entry
// stays for the holds that remain.
bool ZdIOInterface::UnLock(uint32_t kind, uint64_t offset, uint64_t length) {
  return UnderMutex("UnLock()", [&] {
    if (base_lock_ == nullptr) ThrowZdException("Base lock not setup", kModule);
    base_lock_->Reset(kind, offset, length);
    int32_t index = locks_.Find(base_lock_);
    if (index < 0) return true;
    // Bytes written under a WRITE lock reach the file before the lock ends:
    // where locks are mandatory, another program may take the region at once.
    if (locks_[index]->GetKind() == ZDIO_LOCK_WRITE && locks_[index]->GetCount() == 1) Flush();
    bool released = locks_[index]->Unlock();
    if (released) locks_.RemoveElement(index);
    return released;
  });
}

void ZdIOInterface::Lock(uint32_t kind, uint32_t offset_low, uint32_t offset_high, uint32_t length_low,
                         uint32_t length_high) {
  Lock(kind, Join(offset_low, offset_high), Join(length_low, length_high));
}

bool ZdIOInterface::TryLock(uint32_t kind, uint32_t offset_low, uint32_t offset_high, uint32_t length_low,
                            uint32_t length_high) {
  return TryLock(kind, Join(offset_low, offset_high), Join(length_low, length_high));
}

bool ZdIOInterface::UnLock(uint32_t kind, uint32_t offset_low, uint32_t offset_high, uint32_t length_low,
                           uint32_t length_high) {
  return UnLock(kind, Join(offset_low, offset_high), Join(length_low, length_high));
}

// Walks the table instead of using the key, so it also works without a base lock and gives 0 then.
// The kind of the lock is not considered.
int32_t ZdIOInterface::GetLockCount(uint64_t offset, uint64_t length) {
  MutexHolder holder(mutex_);
  for (int32_t i = 0; i < locks_.GetNumElements(); ++i)
    if (locks_[i]->GetOffset() == offset && locks_[i]->GetLength() == length) return locks_[i]->GetCount();
  return 0;
}

// ---- whole-file operations ---------------------------------------------------------------------

bool ZdIOInterface::Exists(const char* file_name) { return file_name != nullptr && os::FileExists(file_name); }

// A missing file and a null name give 0 just as an empty file does; Exists tells them apart.
int64_t ZdIOInterface::GetFileLength(const char* file_name) {
  int64_t size = file_name == nullptr ? -1 : os::FileSizeByName(file_name);
  return size < 0 ? 0 : size;
}

// An existing file is emptied. Close is called outright because the destructor would drop its
// error.
void ZdIOInterface::Create(const char* file_name) {
  ZdCallPath("Create()", kModule, [&] {
    ZdIO file(file_name, ZDIO_OPEN_WRITE | ZDIO_OPEN_CREATE | ZDIO_OPEN_TRUNCATE);
    file.Close();
  });
}

// A file that is not there is no error: removal fails, the existence check finds nothing, and the
// call returns normally.
void ZdIOInterface::Delete(const char* file_name) {
  ZdCallPath("Delete()", kModule, [&] {
    if (file_name == nullptr) ThrowZdException("Null pointer to filename", "ZdIO");
    if (os::RemoveFile(file_name)) return;
    // Saved at once, since the existence check may overwrite errno.
    int error_code = errno;
    if (os::FileExists(file_name)) ZdThrowFileOpenError(file_name, "deleting", error_code);
  });
}

void ZdIOInterface::Copy(const char* destination, const char* source, ZdProgressInterface* progress) {
  ZdCallPath("Copy()", kModule, [&] {
    // Copying a file onto itself would wait for its own lock, and emptying
    // the target would destroy the source.
    if (destination != nullptr && source != nullptr && os::SameFile(destination, source))
      ThrowZdException("Cannot copy file \"%s\" onto itself", "ZdIO", source);
    ZdIO from(source, 0x301);
    // With the higher bits ignored, 0x30A is write (0x02) and create (0x08), without truncate. An
    // existing target therefore keeps its content until the WRITE lock is held, and only then does
    // Truncate(0) empty it.
    ZdIO to(destination, 0x30A);
    from.Lock(ZDIO_LOCK_READ, uint64_t{0}, uint64_t{0});
    to.Lock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0});
    to.Truncate(0);
    // The length is taken under the READ lock. If this throws, the destructors of both objects
    // close the files and end the locks, and the target is left with what was copied so far.
    CopyBlockToFile(from, to, 0, 0, from.GetLength(), progress);
    to.UnLock(ZDIO_LOCK_WRITE, uint64_t{0}, uint64_t{0});
    from.UnLock(ZDIO_LOCK_READ, uint64_t{0}, uint64_t{0});
    to.Close();  // reports a failed write instead of dropping it
    from.Close();
  });
}

void ZdIOInterface::Rename(const char* new_name, const char* old_name) {
  ZdCallPath("Rename()", kModule, [&] {
    if (new_name == nullptr || old_name == nullptr) ThrowZdException("Null pointer to filename", "ZdIO");
    if (os::RenameFile(old_name, new_name)) return;
    // Any failed rename comes here, for instance one between two file systems. The old file is
    // deleted only after Copy has returned, so a failed copy, including its final Close, leaves it
    // in place.
    Copy(new_name, old_name);
    Delete(old_name);
  });
}

// The pointer returned belongs to `result` and lasts only as long as that string is neither
// changed nor destroyed.
const char* ZdIOInterface::GetTempFileName(ZdString& result, const char* folder, const char* prefix) {
  return ZdCallPath("GetTempFileName", kModule, [&] {
    std::string directory;
    if (folder != nullptr) {
      directory = folder;
    } else if (!os::TempFolder(directory)) {
      ThrowZdException("Could not get temporary path name -- WIN32 : %s", "ZdIO",
                       os::ErrorText(os::LastErrorCode()).c_str());
    }
    std::string name;
    if (!os::MakeTempFile(directory, prefix, name))
      ThrowZdException("Could not get temporary file name -- WIN32 : %s", "ZdIO",
                       os::ErrorText(os::LastErrorCode()).c_str());
    result = name.c_str();
    return result.GetCString();
  });
}

// Moves a block inside one file so that overlapping source and target still give the right bytes.
// Nothing is undone if a chunk fails, and the logical position ends behind the last chunk written,
// not where it was before.
void ZdIOInterface::CopyBlock(ZdIOInterface& file, int64_t target_offset, int64_t source_offset, int64_t length) {
  ZdCallPath("CopyBlock()", kModule, [&] {
    if (target_offset == source_offset || length <= 0) return;
    file.Flush();
    std::unique_ptr<char[]> chunk(ZdAllocate(static_cast<int32_t>(kCopyChunk)));
    // Each chunk is read completely before any of it is written, so an overlap within one chunk
    // does no harm; only the order of the chunks matters. A source too short for the block throws.
    auto move = [&](int64_t at, int64_t count) {
      file.Seek(source_offset + at, 0);
      file.Read(chunk.get(), static_cast<int32_t>(count), true);
      file.Seek(target_offset + at, 0);
      file.Write(chunk.get(), static_cast<int32_t>(count));
    };
    if (source_offset < target_offset) {  // overlapping forwards: from the end backwards
      // Moving 20000 bytes from 0 to 100 handles the chunks at 11808, 3616 and 0. Going forwards,
      // the first write would cover 100 to 8291 and spoil source bytes 8192 to 8291 before they
      // were read.
      for (int64_t left = length; left > 0;) {
        int64_t count = std::min(left, kCopyChunk);
        left -= count;
        move(left, count);
      }
    } else {
      for (int64_t done = 0; done < length;) {
        int64_t count = std::min(length - done, kCopyChunk);
        move(done, count);
        done += count;
      }
    }
  });
}

// Streams a block between two files and stops quietly if the source ends early. The last bytes may
// still be pending in the target, so the caller must flush or close it to learn whether they could
// be written.
void ZdIOInterface::CopyBlockToFile(ZdIOInterface& source, ZdIOInterface& target, int64_t source_offset,
                                    int64_t target_offset, int64_t length, ZdProgressInterface* progress) {
  ZdCallPath("CopyBlockToFile()", kModule, [&] {
    source.Flush();
    std::unique_ptr<char[]> chunk(ZdAllocate(static_cast<int32_t>(kCopyChunk)));
    // One more than the whole chunks, to cover the rest: 20000 bytes take 3 passes of 8192, 8192
    // and 3616. For 16384 the third pass wants 0 bytes and copies nothing, and an empty block
    // still makes one pass, so the progress range is never empty.
    int64_t chunks = std::max<int64_t>(length, 0) / kCopyChunk + 1;
    source.Seek(source_offset, 0);
    target.Seek(target_offset, 0);
    if (progress != nullptr) {
      ZdString source_name, target_name, message;
      source.GetStreamName(source_name);
      target.GetStreamName(target_name);
      message << "\"" << source_name << "\" --> \"" << target_name << "\"";
      progress->SetTitle("Copying files...");
      progress->SetMessage(message.GetCString());
      progress->SetRange(0, static_cast<int32_t>(chunks));
    }
    int64_t remaining = std::max<int64_t>(length, 0);
    bool source_ended = false;
    for (int64_t number = 1; number <= chunks && !source_ended; ++number) {
      int64_t wanted = std::min(remaining, kCopyChunk);
      remaining -= wanted;
      int32_t got = source.Read(chunk.get(), static_cast<int32_t>(wanted), false);
      if (got > 0) target.Write(chunk.get(), got);  // only bytes really read
      source_ended = got < wanted;
      if (progress != nullptr) {
        progress->SetPosition(static_cast<int32_t>(number));
        // Asked after the chunk has been written, so the count in the message leaves that chunk
        // out: stopping after the first of 20000 bytes reports 11808. The target keeps what it has
        // received.
        if (!progress->GetContinue())
          ThrowZdIOCanceledException("Block copy canceled; %d bytes remained to be copied", kModule,
                                     static_cast<int>(remaining));
      }
    }
    // An early end of the source skips passes, so the display is brought to its end here.
    if (progress != nullptr) progress->SetPosition(static_cast<int32_t>(chunks));
  });
}
