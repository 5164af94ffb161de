// Region locks on an open file (LockFileEx / UnlockFileEx and LockFile /
// UnlockFile), made through the Env in place (OsEnv.h), and the OS version
// query.
//
// Guarantees: locks belong to the open file, so two descriptors opened
// separately on one file conflict even inside one process, and closing one
// descriptor never drops the locks of another (on POSIX these are
// open-file-description locks, fcntl F_OFD_*).  Shared locks stand for READ,
// exclusive locks for WRITE.  A length of 0 means from the offset to the end
// of any possible file.  A region is unlocked with the offset and length it
// was locked with.
//
// On Windows the locks are mandatory: while another descriptor holds a
// region exclusively, reads and writes of it through this one fail (errno
// EACCES), and a shared lock refuses writes through every descriptor,
// including the one that holds it.  On POSIX they are advisory.
#pragma once

#include <cstdint>
#include <string>

namespace os {

enum class LockResult { kLocked, kBusy, kFailed };

// Takes the lock; with `wait` blocks until it is granted (a signal that
// interrupts the wait does not end it), otherwise returns kBusy at once when
// another open file holds a conflicting lock. kFailed leaves errno set.
LockResult LockRegion(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait);
bool UnlockRegion(int fd, uint64_t offset, uint64_t length);

// Marks an open file as in use by one writer: an exclusive lock on one byte
// far beyond any data a file can hold, so that no read or write of the file,
// through any handle, is ever hindered by it (also where region locks are
// mandatory). kBusy when another open file holds the mark; the mark goes with
// the last descriptor of this open file. Meant for plain files.
constexpr uint64_t kClaimOffset = uint64_t{1} << 62;

// Where the file system keeps no locks at all (errno of the failure: no
// locks, not supported there), the mark is taken as had: kLocked.
LockResult ClaimFile(int fd);

// Whether the descriptor is open for writing.
bool IsOpenForWriting(int fd);
// Whether the descriptor may hold an exclusive lock: on POSIX only one open
// for writing, on Windows any.
bool CanLockExclusively(int fd);

// The operating system's name and release, as "<name> <release>".
bool OsVersion(std::string& version);

}  // namespace os
