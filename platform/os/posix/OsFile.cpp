/*
 * Opens, transfers, measures and renames files by calling the system directly. ReadFile, WriteFile
 * and their At forms loop until the whole count is done, the data ends or a call fails, and
 * Retrying repeats a call that a signal interrupted. ReadSome makes a single read and leaves EINTR
 * to its caller. The status calls share Describe.
 */
#include "OsFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// errno is read right after the call, so the callable must do nothing after its system call that
// could change errno.
template <class Call>
auto Retrying(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

}  // namespace

int OpenFile(const char* name, const OpenMode& mode) {
  // Writing opens the file for reading as well, so the same descriptor can read back what it
  // wrote.
  int flags = (mode.write ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  if (mode.write && mode.create) flags |= O_CREAT;
  if (mode.write && mode.truncate) flags |= O_TRUNC;
  if (mode.write && mode.append) flags |= O_APPEND;
  if (mode.write && mode.create && mode.exclusive) flags |= O_EXCL;
  mode_t permission = mode.write ? 0666 : 0444;
  return Retrying([&] { return ::open(name, flags, permission); });
}

// Not retried after EINTR: Linux has already released the descriptor, and a second close could hit
// one that another thread has just been given.
bool CloseFile(int fd) { return ::close(fd) == 0; }

int64_t ReadSome(int fd, void* buffer, int64_t count) { return ::read(fd, buffer, static_cast<size_t>(count)); }

int64_t ReadFile(int fd, void* buffer, int64_t count) {
  char* bytes = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = Retrying([&] { return ::read(fd, bytes + done, static_cast<size_t>(count - done)); });
    // Bytes already read win over the error: if 60 of 100 arrive and the next read fails, the
    // result is 60. -1 means that nothing was read.
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t WriteFile(int fd, const void* buffer, int64_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = Retrying([&] { return ::write(fd, bytes + done, static_cast<size_t>(count - done)); });
    // A write that accepts nothing also ends the loop, which would otherwise spin without
    // progress.
    if (n <= 0) return done > 0 ? done : -1;
    done += n;
  }
  return done;
}

int64_t SeekFile(int fd, int64_t offset, int origin) {
  static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (origin < 0 || origin > 2) {
    errno = EINVAL;
    return -1;
  }
  return ::lseek(fd, static_cast<off_t>(offset), kWhence[origin]);
}

// pread takes its own offset and leaves the file position alone, so threads can read through one
// descriptor without disturbing each other.
int64_t ReadFileAt(int fd, int64_t offset, void* buffer, int64_t count) {
  char* bytes = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n = Retrying([&] { return ::pread(fd, bytes + done, static_cast<size_t>(count - done), offset + done); });
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

int64_t WriteFileAt(int fd, int64_t offset, const void* buffer, int64_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    ssize_t n =
        Retrying([&] { return ::pwrite(fd, bytes + done, static_cast<size_t>(count - done), offset + done); });
    if (n <= 0) return done > 0 ? done : -1;
    done += n;
  }
  return done;
}

bool SetFileLength(int fd, int64_t length) {
  return Retrying([&] { return ::ftruncate(fd, static_cast<off_t>(length)); }) == 0;
}

bool SyncFile(int fd) { return ::fsync(fd) == 0; }

int64_t FileSize(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 ? status.st_size : -1;
}

namespace {

// Fields not assigned here keep the value they had in the caller's status.
void Describe(const struct stat& info, FileStatus& status) {
  status.identified = true;
  status.device = static_cast<uint64_t>(info.st_dev);
  status.file = static_cast<uint64_t>(info.st_ino);
  status.regular = S_ISREG(info.st_mode);
  status.folder = S_ISDIR(info.st_mode);
  status.size = status.regular ? static_cast<int64_t>(info.st_size) : 0;
  status.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  status.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
}

}  // namespace

bool StatusOfFile(int fd, FileStatus& status) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return false;
  Describe(info, status);
  return true;
}

bool StatusOfPath(const char* name, FileStatus& status) {
  struct stat info;
  if (::stat(name, &info) != 0) return false;
  Describe(info, status);
  return true;
}

int64_t FileSizeByName(const char* name) {
  struct stat status;
  return ::stat(name, &status) == 0 ? status.st_size : -1;
}

// Folders count too, and a symbolic link counts only when its target exists.
bool FileExists(const char* name) { return ::access(name, F_OK) == 0; }

bool SameFile(const char* first, const char* second) {
  struct stat a, b;
  // An inode number is unique only within its device, so both must match. Hard links and symbolic
  // links to one file compare as same; a name that cannot be looked up gives false.
  return ::stat(first, &a) == 0 && ::stat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool RemoveFile(const char* name) { return ::unlink(name) == 0; }

// An existing file under new_name is replaced in one step.
bool RenameFile(const char* old_name, const char* new_name) { return std::rename(old_name, new_name) == 0; }

}  // namespace os
