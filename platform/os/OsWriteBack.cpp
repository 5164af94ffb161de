#include "OsWriteBack.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "OsEnv.h"

namespace os {

namespace {

// A file the service does not apply to (a pipe, a file system without it)
// has nothing to write behind: that is no failure.
bool Applies(int error) { return error != ESPIPE && error != EINVAL && error != ENOSYS && error != EOPNOTSUPP; }

bool WriteBack(int fd, int64_t offset, int64_t length, bool wait) {
  for (;;) {
    if (CurrentEnv().WriteBack(fd, offset, length, wait)) return true;
    if (errno != EINTR) return !Applies(errno);
  }
}

}  // namespace

bool StartWriteBack(int fd, int64_t offset, int64_t length) { return WriteBack(fd, offset, length, false); }

bool FinishWriteBack(int fd, int64_t offset, int64_t length) { return WriteBack(fd, offset, length, true); }

// One thread that syncs its descriptor each time it is asked, until it is stopped.
struct SyncBehind::Helper {
  explicit Helper(int descriptor) : fd(descriptor), thread([this] { Serve(); }) {}

  void Serve() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return asked || stopping; });
      if (!asked) return;
      asked = false;
      lock.unlock();
      const bool synced = SyncFile(fd);
      const int why = errno;
      lock.lock();
      if (!synced && error == 0) {
        error = why;
        failed.store(true, std::memory_order_release);
      }
    }
  }

  const int fd;
  std::mutex mutex;
  std::condition_variable wake;
  bool asked = false, stopping = false;
  int error = 0;  // errno of the first sync that failed
  std::atomic<bool> failed{false};
  std::thread thread;  // last: it starts once the rest is ready
};

SyncBehind::SyncBehind() = default;

SyncBehind::~SyncBehind() { Abandon(); }

void SyncBehind::Request(int fd) {
  if (!tried_) {
    tried_ = true;
    FileStatus file;
    if (!StatusOfFile(fd, file) || !file.regular) return;
    const int own = CurrentEnv().Duplicate(fd);
    if (own < 0) return;
    try {
      helper_ = std::make_unique<Helper>(own);
    } catch (const std::system_error&) {  // no thread to be had: the final sync does the work
      CloseFile(own);
      return;
    }
  }
  if (!helper_ || Failed()) return;
  {
    std::lock_guard<std::mutex> hold(helper_->mutex);
    helper_->asked = true;
  }
  helper_->wake.notify_one();
}

bool SyncBehind::Failed() const { return helper_ && helper_->failed.load(std::memory_order_acquire); }

bool SyncBehind::Finish() {
  const int error = Stop(true);
  if (error == 0) return true;
  errno = error;
  return false;
}

void SyncBehind::Abandon() { Stop(false); }

int SyncBehind::Stop(bool syncAskedFor) {
  tried_ = false;
  if (!helper_) return 0;
  {
    std::lock_guard<std::mutex> hold(helper_->mutex);
    helper_->stopping = true;
    if (!syncAskedFor) helper_->asked = false;
  }
  helper_->wake.notify_one();
  helper_->thread.join();
  // This descriptor only ever syncs: its close has nothing to report that
  // the final sync of the writer's descriptor does not.
  CloseFile(helper_->fd);
  const int error = helper_->error;
  helper_.reset();
  return error;
}

}  // namespace os
