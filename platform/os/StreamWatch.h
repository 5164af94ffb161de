// StreamWatch: for the stream calls only (OsStream.cpp). While it lives, a
// write on this thread to a pipe that no wait can be put before (a Windows
// pipe, whose room for data cannot be asked) is ended when the stop check
// says so: a helper thread asks the check every kStopCheckMilliseconds and
// cancels the blocked call, which then fails as a signal would make it fail
// (EINTR). Where waits are polled (POSIX) and for every file that is no
// pipe it does nothing and starts no thread.
#pragma once

#include <memory>

#include "OsStream.h"

namespace os::internal {

class StreamWatch {
 public:
  StreamWatch(int fd, const StopCheck& stop);
  ~StreamWatch();
  StreamWatch(const StreamWatch&) = delete;
  StreamWatch& operator=(const StreamWatch&) = delete;

 private:
  struct Helper;
  std::unique_ptr<Helper> helper_;
};

}  // namespace os::internal
