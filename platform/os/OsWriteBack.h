// Write-behind for a long file written once from start to end: the system
// writes the data to the device while the writer is still producing it, so
// that the sync which makes the finished file durable (SyncFile) finds little
// left to write, and a long output does not fill the system's cache with
// data waiting to be written.
//
// Neither call makes data durable: SyncFile is still needed before the file is
// relied upon. Where the system offers no such service (Windows, POSIX
// systems other than Linux) and for files it does not apply to (a pipe),
// both do nothing and return true; the final sync then does all the writing.
// Both go through the Env in place (OsEnv.h), so tests can make them fail.
//
// Guarantees: a failure the system reports for the range (a write error, a
// full disk found while placing the data) is returned as false with errno
// set. The writer must then fail: once reported here, the same failure is not
// necessarily reported again by a later SyncFile.
//
// SyncBehind goes one step further for a device that keeps what it is given
// in a cache of its own (a disk's write cache, a virtual machine's host): a
// helper thread syncs the file while the writer goes on, so the device empties
// that cache a little at a time instead of all of it in the final sync.
#pragma once

#include <cstdint>
#include <memory>

namespace os {

// Starts writing [offset, offset + length) of the file to the device without
// waiting for it.
bool StartWriteBack(int fd, int64_t offset, int64_t length);

// Waits until [offset, offset + length) is written to the device, then lets
// the system drop it from its cache (the writer does not read it back).
bool FinishWriteBack(int fd, int64_t offset, int64_t length);

// Syncs a plain file in the background, on a helper thread of its own, each
// time it is asked to; the final SyncFile is still needed (it covers what was
// written since). The helper works on its own descriptor of the file (a
// duplicate), so what it syncs stays open whatever becomes of the writer's
// descriptor. Where there is nothing to sync (a pipe, a device) or no second
// descriptor or thread can be had, there is no helper and nothing is done:
// the final sync then does all the work. A sync that fails is never lost: Failed tells
// it from then on and Finish returns it, with errno set.
class SyncBehind {
 public:
  SyncBehind();
  // Stops the helper without the sync asked for, after the one under way.
  ~SyncBehind();
  SyncBehind(const SyncBehind&) = delete;
  SyncBehind& operator=(const SyncBehind&) = delete;

  // Asks for a sync of the file as it stands now and returns at once; the
  // first request starts the helper on fd. A request made while a sync is
  // under way is met by the next one.
  void Request(int fd);
  bool Failed() const;
  // Makes the sync asked for, stops the helper and closes its descriptor;
  // false (errno set) when any sync failed. The object can then serve
  // another file.
  bool Finish();
  // Stops the helper without the sync asked for (after the one under way),
  // for a file given up; the object can then serve another file.
  void Abandon();

 private:
  struct Helper;
  // Stops the helper, after the sync asked for when syncAskedFor, and closes
  // its descriptor; returns the errno of the first sync that failed, or 0.
  int Stop(bool syncAskedFor);

  std::unique_ptr<Helper> helper_;
  bool tried_ = false;  // the helper was started, or could not be
};

}  // namespace os
