#include "OsFile.h"

#include <atomic>
#include <cerrno>

#include "OsEnv.h"

namespace os {

namespace {

std::atomic<Env*> current{nullptr};

// Calls `call` again while a signal interrupts it: for the calls on plain
// files, whose waits are short and no stop needs to end (OsStream.h makes
// the waits on pipes that a stop must end).
template <class Call>
auto Retrying(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Repeats a transfer until `count` bytes are done, the data ends (a read
// that returns 0) or it fails. A failure after some bytes is a failure: the
// caller never mistakes it for the end of the file. A write that makes no
// progress is a full device.
template <class Transfer>
int64_t Whole(int64_t count, bool reading, Transfer transfer) {
  int64_t done = 0;
  while (done < count) {
    const int64_t n = Retrying([&] { return transfer(done); });
    if (n < 0) return reading || done == 0 ? -1 : done;
    if (n == 0) {
      if (reading) break;
      errno = ENOSPC;
      return done > 0 ? done : -1;
    }
    done += n;
  }
  return done;
}

}  // namespace

Env& CurrentEnv() {
  Env* env = current.load(std::memory_order_acquire);
  return env != nullptr ? *env : *SystemEnv();
}

Env* SetEnv(Env* env) {
  Env* previous = current.exchange(env, std::memory_order_acq_rel);
  return previous != nullptr ? previous : SystemEnv();
}

int OpenFile(const char* name, const OpenMode& mode) {
  return Retrying([&] { return CurrentEnv().Open(name, mode); });
}

bool CloseFile(int fd) { return CurrentEnv().Close(fd); }

int64_t ReadSome(int fd, void* buffer, int64_t count) { return CurrentEnv().Read(fd, buffer, count); }

int64_t ReadFile(int fd, void* buffer, int64_t count) {
  char* bytes = static_cast<char*>(buffer);
  Env& env = CurrentEnv();
  return Whole(count, true, [&](int64_t done) { return env.Read(fd, bytes + done, count - done); });
}

int64_t WriteFile(int fd, const void* buffer, int64_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  Env& env = CurrentEnv();
  return Whole(count, false, [&](int64_t done) { return env.Write(fd, bytes + done, count - done); });
}

int64_t SeekFile(int fd, int64_t offset, int origin) { return CurrentEnv().Seek(fd, offset, origin); }

int64_t ReadFileAt(int fd, int64_t offset, void* buffer, int64_t count) {
  char* bytes = static_cast<char*>(buffer);
  Env& env = CurrentEnv();
  return Whole(count, true, [&](int64_t done) { return env.ReadAt(fd, offset + done, bytes + done, count - done); });
}

int64_t WriteFileAt(int fd, int64_t offset, const void* buffer, int64_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  Env& env = CurrentEnv();
  return Whole(count, false,
               [&](int64_t done) { return env.WriteAt(fd, offset + done, bytes + done, count - done); });
}

bool SetFileLength(int fd, int64_t length) {
  return Retrying([&] { return CurrentEnv().SetLength(fd, length) ? 0 : -1; }) == 0;
}

bool SyncFile(int fd) { return CurrentEnv().Sync(fd); }

int64_t FileSize(int fd) {
  FileStatus status;
  return CurrentEnv().Status(fd, status) ? status.size : -1;
}

bool StatusOfFile(int fd, FileStatus& status) { return CurrentEnv().Status(fd, status); }

bool StatusOfPath(const char* name, FileStatus& status) { return CurrentEnv().PathStatus(name, status); }

int64_t FileSizeByName(const char* name) {
  FileStatus status;
  return CurrentEnv().PathStatus(name, status) ? status.size : -1;
}

bool FileExists(const char* name) {
  FileStatus status;
  return CurrentEnv().PathStatus(name, status);
}

bool SameFile(const char* first, const char* second) {
  FileStatus a, b;
  return StatusOfPath(first, a) && StatusOfPath(second, b) && a.identified && b.identified && a.device == b.device &&
         a.file == b.file;
}

bool RemoveFile(const char* name) { return CurrentEnv().Remove(name); }

bool RenameFile(const char* old_name, const char* new_name) { return CurrentEnv().Rename(old_name, new_name); }

}  // namespace os
