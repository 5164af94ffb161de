// Streams: a file read or written from start to end, where the file may be a
// pipe, a FIFO (named pipe) or a terminal that makes a call wait for a long
// time: for data that does not come, for a reader that does not read, for a
// reader or writer that has not opened the FIFO yet. A stop check ends every
// such wait.
//
// Guarantees: while a call waits, the stop check is asked at least every
// kStopCheckMilliseconds and at once when a signal interrupts the wait; when
// it answers true the call gives up and fails with errno ECANCELED, which a
// caller can tell from every failure of the file itself. A call a signal
// interrupted is never restarted without asking the check. A plain file
// pays nothing for this: its transfers are one Env call each, as through
// OsFile.h (the read that finds the end of the data asks the file's status
// once more), and no wait is ever made for it.
//
// A FIFO opened for reading opens at once; its first read waits for a writer
// (and ends, with no data, when one came and went). A FIFO opened for
// writing is opened for writing only and waits until it has a reader; a
// reader that quits makes the next write fail (EPIPE, once the broken-pipe
// signal is ignored: OsConsole.h). An open that another program's lease on
// the file holds back waits too. On Windows a read of a pipe waits by
// looking at the pipe (PeekNamedPipe), and a write to a pipe that does not
// drain is cancelled from a helper thread (CancelSynchronousIo), which then
// asks the stop check: a check must be safe to ask from another thread.
#pragma once

#include <cstdint>
#include <functional>

#include "OsFile.h"

namespace os {

// True when the caller has been asked to stop. An empty check never stops.
using StopCheck = std::function<bool()>;

inline constexpr int kStopCheckMilliseconds = 100;

// Opens `name` as a stream: for reading, or (mode.write) for writing only.
// -1 with errno on failure, ECANCELED when a stop ended the wait for a FIFO's
// reader.
int OpenStream(const char* name, OpenMode mode, const StopCheck& stop);

// One read of up to `count` bytes (fewer when that is what a pipe has), 0 at
// the end of the data, -1 with errno on failure (ECANCELED: stopped).
int64_t ReadStream(int fd, void* buffer, int64_t count, const StopCheck& stop);

// Writes `count` bytes, waiting for a pipe's reader to make room; returns the
// number written, fewer (or -1 when none) when a failure or a stop ended it,
// with errno telling which (ECANCELED: stopped).
int64_t WriteStream(int fd, const void* buffer, int64_t count, const StopCheck& stop);

}  // namespace os
