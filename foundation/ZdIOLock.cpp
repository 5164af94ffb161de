/*
 * Turns counted lock calls into operating-system region locks. The base class moves a count and
 * reaches the virtual True functions only on the steps 0 to 1 and 1 to 0. The descriptor class
 * behind them chooses on each call between shared or exclusive locks on the full region and a
 * polled plain lock on its low 32 bits. That choice reads the capability word, so the word must
 * not change while a lock is held, or the release may name another region. The count has no guard
 * of its own; callers must serialise calls on one lock object.
 */
#include "ZdIOLock.h"

#include <string>
#include <thread>

#include "OsLock.h"
#include "ZdException.h"

const char* ZdLockKindName(uint32_t kind) { return kind == ZDIO_LOCK_WRITE ? "WRITE" : "READ"; }

// ---- counting -----------------------------------------------------------------------

void ZdIOLock::Lock() {
  ZdCallPath("Lock()", "ZdIOLock", [&] {
    // The count moves only after the OS lock is held, so a TrueLock that throws leaves the object
    // unlocked.
    if (count_ == 0) TrueLock();
    ++count_;
  });
}

bool ZdIOLock::TryLock() {
  return ZdCallPath("TryLock()", "ZdIOLock", [&] {
    // A count above 0 ends the test before TrueTryLock, so a nested try on a held lock succeeds
    // without an OS call.
    if (count_ > 0 || TrueTryLock()) {
      ++count_;
      return true;
    }
    return false;
  });
}

bool ZdIOLock::Unlock() {
  return ZdCallPath("Unlock()", "ZdIOLock", [&] {
    // The count falls to 0 only after TrueUnlock returns; if that throws, it stays 1 and the lock
    // still counts as held. Two Locks and two Unlocks give the counts 1, 2, 1, 0 and the results
    // false, then true. At count 0 nothing happens and the result is true.
    if (count_ == 1) {
      TrueUnlock();
      count_ = 0;
    } else if (count_ > 1) {
      --count_;
    }
    return count_ == 0;
  });
}

void ZdIOLock::Reset(uint32_t kind, uint64_t offset, uint64_t length) {
  ZdCallPath("Reset()", "ZdIOLock", [&] {
    // Must come before the fields change, because the release names its region by offset_ and
    // length_. One release is enough at any count, since only one OS lock was taken.
    if (count_ > 0) TrueUnlock();
    kind_ = kind;
    offset_ = offset;
    length_ = length;
    count_ = 0;
  });
}

// ---- operating-system locks ------------------------------------------------------------

namespace {

bool Extended() { return (ZdIOSystem::GetOSCapabilities() & kZdExtendedLocks) != 0; }

// An exclusive lock is granted only on a descriptor open for writing (POSIX
// says so; the rule holds on every OS so that a program behaves alike).
void CheckLockable(int fd, uint32_t kind) {
  if (kind == ZDIO_LOCK_WRITE && !os::IsOpenForWriting(fd))
    ThrowZdException("Could not lock file -- a WRITE lock needs the file opened for writing; it is open for reading only",
                     "ZdIO");
}

}  // namespace

// Calls the OS directly and ignores the result, since TrueUnlock can throw and an exception
// leaving a destructor ends the program.
ZdOSLock::~ZdOSLock() {
  if (count_ > 0) {
    if (Extended())
      os::UnlockRegion(fd_, offset_, length_);
    else
      os::UnlockRegion(fd_, OldOffset(), OldLength());
  }
}

// The copy names the same descriptor and region but starts at count 0, so it holds no lock.
ZdIOLock* ZdOSLock::Clone() const { return new ZdOSLock(fd_, kind_, offset_, length_); }

void ZdOSLock::TrueLock() {
  ZdCallPath("TrueLock()", "ZdOSLock", [&] {
    if (!Extended()) return OldLock();
    CheckLockable(fd_, kind_);
    if (os::LockRegion(fd_, offset_, length_, kind_ == ZDIO_LOCK_WRITE, true) != os::LockResult::kLocked)
      ThrowZdSystemException("Could not lock file -- ", false, "ZdIO");
  });
}

bool ZdOSLock::TrueTryLock() {
  return ZdCallPath("TrueTryLock()", "ZdOSLock", [&] {
    if (!Extended()) return OldTryLock();
    CheckLockable(fd_, kind_);
    os::LockResult result = os::LockRegion(fd_, offset_, length_, kind_ == ZDIO_LOCK_WRITE, false);
    // Only a real failure raises; a region held elsewhere falls through and gives false.
    if (result == os::LockResult::kFailed) ThrowZdSystemException("Could not lock file -- ", false, "ZdIO");
    return result == os::LockResult::kLocked;
  });
}

void ZdOSLock::TrueUnlock() {
  ZdCallPath("TrueUnlock()", "ZdOSLock", [&] {
    if (!Extended()) return OldUnlock();
    if (!os::UnlockRegion(fd_, offset_, length_)) ThrowZdSystemException("Could not unlock file -- ", false, "ZdIO");
  });
}

// The plain-lock path: exclusive locks on the low 32 bits of offset and
// length (length 0: all ones), polled while another file holds them.  POSIX
// grants exclusive locks only on descriptors open for writing; a read-only
// descriptor there takes a shared lock, which still excludes every writer.
namespace {

bool PlainExclusive(int fd) { return os::CanLockExclusively(fd); }

}  // namespace

// Offset 0x100000010 becomes 0x10, so regions 4 GiB apart share one plain lock.
uint64_t ZdOSLock::OldOffset() const { return offset_ & 0xFFFFFFFFu; }

uint64_t ZdOSLock::OldLength() const { return length_ == 0 ? 0xFFFFFFFFu : (length_ & 0xFFFFFFFFu); }

void ZdOSLock::OldLock() {
  ZdCallPath("OldLock()", "ZdOSLock", [&] {
    // The number of tries has no limit: the call ends with the lock held or with an exception.
    for (;;) {
      os::LockResult result = os::LockRegion(fd_, OldOffset(), OldLength(), PlainExclusive(fd_), false);
      if (result == os::LockResult::kLocked) return;
      if (result == os::LockResult::kFailed) ThrowZdSystemException("Could not lock file -- ", false, "ZdOSLock");
      std::this_thread::yield();
    }
  });
}

bool ZdOSLock::OldTryLock() {
  return ZdCallPath("OldTryLock()", "ZdOSLock", [&] {
    os::LockResult result = os::LockRegion(fd_, OldOffset(), OldLength(), PlainExclusive(fd_), false);
    if (result == os::LockResult::kFailed) ThrowZdSystemException("Could not lock file -- ", false, "ZdOSLock");
    return result == os::LockResult::kLocked;
  });
}

void ZdOSLock::OldUnlock() {
  ZdCallPath("OldUnlock()", "ZdOSLock", [&] {
    if (!os::UnlockRegion(fd_, OldOffset(), OldLength()))
      ThrowZdSystemException("Could not unlock file -- ", false, "ZdOSLock");
  });
}

// ---- capabilities ------------------------------------------------------------------------

void ZdIOSystem::SetOSCapabilities() {
  ZdCallPath("SetOSCapabilities()", "ZdIOSystem", [] {
    std::string version;
    if (!os::OsVersion(version)) ThrowZdSystemException("Could not retrieve OS version -- ", false, "ZdIOSystem");
    // 7 contains the bit 0x2, so Extended() is true from here on; until this has run the word is 0
    // and locks take the plain path.
    capabilities_ = 7;
  });
}
