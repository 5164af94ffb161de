#include "OsStream.h"

#include <cerrno>

#include "OsEnv.h"
#include "StreamWatch.h"

namespace os {

namespace {

bool Stopped(const StopCheck& stop) { return stop && stop(); }

// Ends a call that a stop gave up: -1 with ECANCELED.
int Cancelled() {
  errno = ECANCELED;
  return -1;
}

bool WouldWait(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Waits up to one stop-check period for the descriptor (or, fd < 0, only
// pauses); false with errno when the wait failed or the stop check says so.
bool AwaitTurn(Env& env, int fd, bool forWriting, const StopCheck& stop) {
  if (env.Wait(fd, forWriting, kStopCheckMilliseconds) < 0 && errno != EINTR) return false;
  if (!Stopped(stop)) return true;
  errno = ECANCELED;
  return false;
}

bool IsFifo(Env& env, const char* name) {
  FileStatus status;
  return env.PathStatus(name, status) && status.pipe;
}

// A read of 0 bytes from a FIFO that no writer has opened yet is not the end
// of its data: the end comes when a writer came and went, which a wait then
// reports at once. 1 while the FIFO awaits its first writer, 0 at the end of
// the data, -1 (errno set) when that cannot be told.
int AwaitingFirstWriter(Env& env, int fd) {
  FileStatus status;
  if (!env.Status(fd, status)) return -1;
  if (!status.pipe) return 0;
  const int ready = env.Wait(fd, false, 0);
  if (ready < 0) return errno == EINTR ? 1 : -1;  // a signal: waited for again, with the stop asked
  return ready == 0;
}

}  // namespace

int OpenStream(const char* name, OpenMode mode, const StopCheck& stop) {
  mode.noWait = true;
  mode.writeOnly = mode.write;
  Env& env = CurrentEnv();
  for (;;) {
    const int fd = env.Open(name, mode);
    if (fd >= 0) return fd;
    if (errno == EINTR) {
      if (Stopped(stop)) return Cancelled();
      continue;
    }
    // Without a reader a FIFO does not open for writing, and a file another
    // program holds a lease on does not open at once: wait for them.
    const bool awaited = WouldWait(errno) || (errno == ENXIO && mode.write && IsFifo(env, name));
    if (!awaited || !AwaitTurn(env, -1, true, stop)) return -1;
  }
}

int64_t ReadStream(int fd, void* buffer, int64_t count, const StopCheck& stop) {
  Env& env = CurrentEnv();
  for (;;) {
    const int64_t got = env.Read(fd, buffer, count);
    if (got > 0) return got;
    if (got == 0) {
      const int awaiting = AwaitingFirstWriter(env, fd);
      if (awaiting <= 0) return awaiting;
    } else if (errno == EINTR) {
      if (Stopped(stop)) return Cancelled();
      continue;
    } else if (!WouldWait(errno)) {
      return -1;
    }
    if (!AwaitTurn(env, fd, false, stop)) return -1;
  }
}

int64_t WriteStream(int fd, const void* buffer, int64_t count, const StopCheck& stop) {
  const char* bytes = static_cast<const char*>(buffer);
  Env& env = CurrentEnv();
  internal::StreamWatch watch(fd, stop);
  int64_t done = 0;
  while (done < count) {
    const int64_t wrote = env.Write(fd, bytes + done, count - done);
    if (wrote > 0) {
      done += wrote;
      continue;
    }
    if (wrote == 0) {
      errno = ENOSPC;  // no progress: a full device
      break;
    }
    if (errno == EINTR) {
      if (Stopped(stop)) {
        errno = ECANCELED;
        break;
      }
      continue;
    }
    if (!WouldWait(errno) || !AwaitTurn(env, fd, true, stop)) break;
  }
  return done > 0 || count == 0 ? done : -1;
}

}  // namespace os
