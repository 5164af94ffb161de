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
#pragma once

#include <cstdint>

namespace os {

// Starts writing [offset, offset + length) of the file to the device without
// waiting for it.
bool StartWriteBack(int fd, int64_t offset, int64_t length);

// Waits until [offset, offset + length) is written to the device, then lets
// the system drop it from its cache (the writer does not read it back).
bool FinishWriteBack(int fd, int64_t offset, int64_t length);

}  // namespace os
