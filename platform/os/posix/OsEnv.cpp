/*
 * Carries out the file, folder and lock operations of Env with POSIX calls; failures come back to
 * the caller with errno set. One object without state, handed out by SystemEnv, does the work.
 * Open turns an OpenMode into flags through OpenFlags, both status calls fill their result through
 * Describe, and both lock calls build their range through DescribeLock. Interrupted calls are not
 * repeated here: EINTR reaches the caller, which can then ask its stop check or call again. The
 * stream watch at the end is empty, since waits go through poll.
 */
#include "OsEnv.h"
#include "StreamWatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace os {

namespace {

void Describe(const struct stat& info, FileStatus& status) {
  status = FileStatus{};
  status.identified = true;
  status.device = static_cast<uint64_t>(info.st_dev);
  status.file = static_cast<uint64_t>(info.st_ino);
  status.regular = S_ISREG(info.st_mode);
  status.folder = S_ISDIR(info.st_mode);
  status.pipe = S_ISFIFO(info.st_mode);
  // Only a plain file's st_size counts its bytes of data, so a folder or a pipe reports 0.
  status.size = status.regular ? static_cast<int64_t>(info.st_size) : 0;
  status.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
  status.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
  status.permissions = static_cast<unsigned>(info.st_mode & 07777);
  status.owner = static_cast<int64_t>(info.st_uid);
  status.group = static_cast<int64_t>(info.st_gid);
}

int OpenFlags(const OpenMode& mode) {
  int flags = (!mode.write ? O_RDONLY : mode.writeOnly ? O_WRONLY : O_RDWR) | O_CLOEXEC;
  if (mode.write && mode.create) flags |= O_CREAT;
  if (mode.write && mode.truncate) flags |= O_TRUNC;
  if (mode.write && mode.append) flags |= O_APPEND;
  // O_EXCL goes in only together with O_CREAT, because POSIX leaves it undefined without.
  if (mode.write && mode.create && mode.exclusive) flags |= O_EXCL;
  // With O_NONBLOCK a FIFO opens at once for reading, while opening it for writing only fails with
  // ENXIO until it has a reader.
  if (mode.noWait) flags |= O_NONBLOCK;
  return flags;
}

// The errors of a file system (or a file) that keeps no second name for a
// file: no hard links there, or no more of them.
bool NoHardLinks(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EXDEV || error == EMLINK ||
         error == ENOSYS;
}

// Fills the lock description; false (errno EINVAL) for an offset no file
// can have. A length that would run past the largest offset becomes 0 (to
// the end of any possible file), which covers the same bytes.
bool DescribeLock(struct flock& lock, short type, uint64_t offset, uint64_t length) {
  if (offset > static_cast<uint64_t>(INT64_MAX)) {
    errno = EINVAL;
    return false;
  }
  lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  // Subtracting avoids the overflow that offset + length could have. With offset INT64_MAX - 10
  // and length 20, 20 > 10 holds, so l_len becomes 0.
  const bool pastEnd = length > static_cast<uint64_t>(INT64_MAX) - offset;
  lock.l_len = pastEnd ? 0 : static_cast<off_t>(length);
  lock.l_pid = 0;  // required for open-file-description locks
  return true;
}

// -1 for an id that is to stay as it is.
template <class Id>
Id IdOrKeep(int64_t id) {
  // fchown leaves an id of -1 unchanged; the cast gives that value in the unsigned id type.
  return id < 0 ? static_cast<Id>(-1) : static_cast<Id>(id);
}

struct CloseFolder {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

class PosixEnv final : public Env {
 public:
  int Open(const char* name, const OpenMode& mode) override {
    // The permissions matter only when the call creates the file, and the umask still takes bits
    // away: 0666 under a umask of 022 gives 0644. A negative mode.permissions selects the default.
    const mode_t permission = mode.permissions >= 0 ? (mode.permissions & 0777) : (mode.write ? 0666 : 0444);
    return ::open(name, OpenFlags(mode), permission);
  }
  bool Close(int fd) override { return ::close(fd) == 0; }
  // The duplicate shares the file position and the status flags with fd, but has to be closed on
  // its own.
  int Duplicate(int fd) override { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
  int64_t Read(int fd, void* buffer, int64_t count) override {
    return ::read(fd, buffer, static_cast<size_t>(count));
  }
  int64_t ReadAt(int fd, int64_t offset, void* buffer, int64_t count) override {
    return ::pread(fd, buffer, static_cast<size_t>(count), static_cast<off_t>(offset));
  }
  int64_t Write(int fd, const void* buffer, int64_t count) override {
    return ::write(fd, buffer, static_cast<size_t>(count));
  }
  int64_t WriteAt(int fd, int64_t offset, const void* buffer, int64_t count) override {
    return ::pwrite(fd, buffer, static_cast<size_t>(count), static_cast<off_t>(offset));
  }
  int64_t Seek(int fd, int64_t offset, int origin) override {
    static const int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (origin < 0 || origin > 2) {
      errno = EINVAL;
      return -1;
    }
    return ::lseek(fd, static_cast<off_t>(offset), kWhence[origin]);
  }
  bool SetLength(int fd, int64_t length) override { return ::ftruncate(fd, static_cast<off_t>(length)) == 0; }
  bool Sync(int fd) override { return ::fsync(fd) == 0; }
  bool WriteBack(int fd, int64_t offset, int64_t length, bool wait) override {
#ifdef __linux__
    const unsigned int waitFlags = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WAIT_AFTER;
    // Without wait this only starts writing the dirty pages. With wait it first lets writes
    // already under way end, then writes what is dirty and waits for that too.
    if (::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE | (wait ? waitFlags : 0u)) != 0) return false;
    // Pages not yet written cannot be dropped, so this has to follow the waiting call.
    if (wait) ::posix_fadvise(fd, offset, length, POSIX_FADV_DONTNEED);  // advice: its failure loses nothing
#else
    (void)fd, (void)offset, (void)length, (void)wait;
#endif
    return true;
  }
  bool Status(int fd, FileStatus& status) override {
    struct stat info;
    if (::fstat(fd, &info) != 0) return false;
    Describe(info, status);
    return true;
  }
  // Returns 1 when fd is ready, 0 when the time ran out and -1 with errno on failure. A negative
  // fd makes it a plain sleep.
  int Wait(int fd, bool forWriting, int milliseconds) override {
    if (fd < 0) return ::poll(nullptr, 0, milliseconds);
    struct pollfd waited {fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    const int ready = ::poll(&waited, 1, milliseconds);
    // A hang-up or an error on fd also counts as ready; the read or write that follows then
    // reports it.
    return ready > 0 ? 1 : ready;
  }
  bool Writable(int fd, bool& writable) override {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    // The access mode is a field of values, not single bits, so it is masked out and compared.
    // Both O_WRONLY and O_RDWR count as writable.
    writable = (flags & O_ACCMODE) != O_RDONLY;
    return true;
  }
  bool SetOwner(int fd, int64_t owner, int64_t group) override {
    return ::fchown(fd, IdOrKeep<uid_t>(owner), IdOrKeep<gid_t>(group)) == 0;
  }
  bool SetPermissions(int fd, unsigned permissions) override {
    return ::fchmod(fd, static_cast<mode_t>(permissions & 07777)) == 0;
  }
  bool Lock(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) override {
    struct flock lock;
    if (!DescribeLock(lock, exclusive ? F_WRLCK : F_RDLCK, offset, length)) return false;
    // These locks belong to the open file description: two separate opens conflict even within one
    // process, duplicates share the lock, and closing another descriptor of the same file does not
    // drop it.
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return true;
    if (!wait && errno == EACCES) errno = EAGAIN;  // both mean: another open file holds it
    return false;
  }
  bool Unlock(int fd, uint64_t offset, uint64_t length) override {
    struct flock lock;
    return DescribeLock(lock, F_UNLCK, offset, length) && ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
  }
  bool PathStatus(const char* name, FileStatus& status) override {
    struct stat info;
    if (::stat(name, &info) != 0) return false;
    Describe(info, status);
    return true;
  }
  bool Remove(const char* name) override { return ::unlink(name) == 0; }
  bool Rename(const char* from, const char* to) override { return ::rename(from, to) == 0; }
  // The backup is a second hard link to the old file, made before the rename, so the name `to`
  // exists throughout. A backup name already taken makes link fail with EEXIST, and nothing has
  // changed. Where hard links are not to be had, the replacement goes ahead and backedUp stays
  // false.
  bool Replace(const char* from, const char* to, const char* backup, bool& backedUp) override {
    backedUp = false;
    if (backup != nullptr) {
      if (::link(to, backup) == 0) backedUp = true;
      else if (!NoHardLinks(errno)) return false;
    }
    if (::rename(from, to) == 0) return true;
    // Saved because the unlink that takes the backup name away again may overwrite errno.
    const int error = errno;
    if (backedUp) ::unlink(backup);
    backedUp = false;
    errno = error;
    return false;
  }
  bool ListFolder(const char* folder, std::vector<std::string>& names) override {
    names.clear();
    std::unique_ptr<DIR, CloseFolder> dir(::opendir(folder));
    if (!dir) return false;
    for (;;) {
      // readdir returns null both at the end and on failure; only errno tells them apart, so it is
      // cleared before each call.
      errno = 0;
      const struct dirent* entry = ::readdir(dir.get());
      if (entry == nullptr) break;
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names.emplace_back(entry->d_name);
    }
    if (errno != 0) return false;  // the end of the entries leaves errno alone
    // release keeps the deleter from closing the folder a second time, while the result of the
    // close can still be returned.
    return ::closedir(dir.release()) == 0;
  }
  bool RealPath(const char* name, std::string& resolved) override {
    // Given a null buffer, realpath allocates the result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(name, nullptr), &std::free);
    if (!real) return false;
    resolved = real.get();
    return true;
  }
  bool FullPath(const char* name, std::string& full) override {
    if (*name == '\0') {
      errno = ENOENT;
      return false;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);  // getcwd for a relative name
    if (error) {
      errno = error.value();
      return false;
    }
    // Works on the text alone: "/a/link/../b" becomes "/a/b" even when link leads elsewhere, and
    // the file need not exist. RealPath follows links instead.
    full = absolute.lexically_normal().string();
    return true;
  }
  bool SetCurrentFolder(const char* folder) override { return ::chdir(folder) == 0; }
  bool MakeFolder(const char* folder) override { return ::mkdir(folder, 0777) == 0; }
  bool MakeTempFile(const char* folder, const char* prefix, std::string& name) override {
    std::string pattern = folder;
    if (pattern.empty()) {
      errno = ENOENT;
      return false;
    }
    if (pattern.back() != '/') pattern += '/';
    if (prefix != nullptr) pattern += prefix;
    pattern += "XXXXXX";
    // mkstemp replaces the six X in place and creates the file in the same step, so the name
    // cannot be taken in between. Folder "/tmp" and prefix "ab" give the pattern "/tmp/abXXXXXX".
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::close(fd);  // new and empty: its close has nothing to report
    name = pattern;
    return true;
  }
};

}  // namespace

Env* SystemEnv() {
  // Built at the first call, which is thread-safe; the caller must not delete it.
  static PosixEnv env;
  return &env;
}

}  // namespace os

namespace os::internal {

// POSIX waits are polled (OsStream.cpp): nothing to watch.
struct StreamWatch::Helper {};

StreamWatch::StreamWatch(int, const StopCheck&) {}

// Defined after Helper because unique_ptr needs the complete type to destroy it.
StreamWatch::~StreamWatch() = default;

}  // namespace os::internal
