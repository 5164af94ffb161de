// Low-level files by descriptor: the C run-time's descriptor calls and the
// Win32 positioned-read and end-of-file calls. Every call goes through the
// Env in place (OsEnv.h): on POSIX the system calls, on Windows CreateFileW,
// ReadFile, WriteFile and their kin on the handle behind the descriptor. An
// open, a whole read or write (ReadFile, WriteFile and the positioned ones)
// and a length change are made again when a signal interrupts them (EINTR);
// ReadSome is not (below). Reads and writes of a pipe, FIFO or terminal that
// a stop must be able to end go through OsStream.h.
//
// Guarantees: every failure returns -1 (or false) with errno and the last
// system error set, so that callers can build their own message. A read that
// fails after some bytes is a failure (-1), never a short count that a caller
// could take for the end of the file; a write that fails after some bytes
// returns the count it wrote, fewer than asked, with errno set. Offsets are
// 64-bit: there is no 2 GB limit. Names are UTF-8. On Windows a file is
// opened so that other programs may still read, write, rename or delete it
// (as on POSIX): only region locks keep them out.
#pragma once

#include <cstdint>

namespace os {

struct OpenMode {
  bool write = false;     // read-write; otherwise read-only
  bool create = false;    // create a missing file
  bool truncate = false;  // empty the file at open
  bool append = false;    // every write goes to the end
  bool exclusive = false; // with create: fail (EEXIST) when the file exists
  bool writeOnly = false; // with write: for writing only (a FIFO's other end is then a real reader)
  // A pipe, FIFO or terminal never makes a call wait: a FIFO opens at once
  // for reading, and fails (ENXIO) for writing while it has no reader; a
  // transfer that would wait fails with EAGAIN (OsStream.h waits for it).
  bool noWait = false;
  // With create: the new file's permission bits (narrowed by the umask);
  // -1 for the usual ones (read and write for all, or read for all when not
  // `write`). Windows has no such bits.
  int permissions = -1;
};

// What an open file is: its identity (the same for every name and every
// descriptor of one file), its kind and its size.
struct FileStatus {
  bool identified = false;  // device and file are known (not so for a Windows pipe or console)
  uint64_t device = 0;
  uint64_t file = 0;
  bool regular = false;  // a plain file (not a device, pipe or folder)
  bool folder = false;
  bool pipe = false;     // a pipe or a FIFO (named pipe)
  int64_t size = 0;      // bytes, for a plain file
  int64_t modifiedSeconds = 0;      // time of the last change of the data
  int64_t modifiedNanoseconds = 0;  // (since 1970; as finely as the system keeps it)
  unsigned permissions = 0;  // POSIX permission bits (07777); 0 on Windows
  int64_t owner = -1, group = -1;  // POSIX user and group ids; -1 on Windows
};

// Opens `name`; a new file gets read and write permission when `mode.write`
// is set, read-only permission otherwise.  Returns the descriptor or -1.
int OpenFile(const char* name, const OpenMode& mode);
bool CloseFile(int fd);

// One read of up to `count` bytes: fewer when that is what the file has at
// once (a pipe), 0 at the end; -1 on error, with errno EINTR when a signal
// interrupted a waiting read.
int64_t ReadSome(int fd, void* buffer, int64_t count);
// Reads up to `count` bytes (fewer only at the end of the file); -1 on any
// error, also one after some bytes were read.
int64_t ReadFile(int fd, void* buffer, int64_t count);
// Writes `count` bytes unless an error stops it; returns the number written,
// -1 when nothing could be written. A write that makes no progress is a full
// device (ENOSPC).
int64_t WriteFile(int fd, const void* buffer, int64_t count);
// origin 0 start, 1 current, 2 end; returns the new position or -1.
int64_t SeekFile(int fd, int64_t offset, int origin);
// As ReadFile and WriteFile, at an offset; the descriptor's position stays.
int64_t ReadFileAt(int fd, int64_t offset, void* buffer, int64_t count);
int64_t WriteFileAt(int fd, int64_t offset, const void* buffer, int64_t count);
bool SetFileLength(int fd, int64_t length);
// Writes the file's data through to the device.
bool SyncFile(int fd);

// Size from the file status; -1 when it cannot be read.
int64_t FileSize(int fd);
bool StatusOfFile(int fd, FileStatus& status);
// The status of the file a name leads to now (links followed).
bool StatusOfPath(const char* name, FileStatus& status);
int64_t FileSizeByName(const char* name);
bool FileExists(const char* name);
// True when both names lead to the same file (same device and file number).
bool SameFile(const char* first, const char* second);
bool RemoveFile(const char* name);
bool RenameFile(const char* old_name, const char* new_name);

}  // namespace os
