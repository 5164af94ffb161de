// Fifo: a named pipe in a test's folder, and the end of it the test holds
// (POSIX only). The test's end is opened without waiting, so that a test can
// hold a reader that never reads, or a writer that never writes, and is not
// passed on to a program the test starts.
#ifndef ICD_TESTS_SUPPORT_FIFO_H
#define ICD_TESTS_SUPPORT_FIFO_H

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

class Fifo {
 public:
  explicit Fifo(std::string path) : path_(std::move(path)) { ::mkfifo(path_.c_str(), 0600); }
  ~Fifo() { Close(); }
  Fifo(const Fifo&) = delete;
  Fifo& operator=(const Fifo&) = delete;

  const std::string& Path() const { return path_; }

  // A reader, at once, whether or not a writer is there (none when the test
  // already holds an end).
  bool OpenReader() {
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd_ >= 0;
  }
  // A writer, once the program under test reads the FIFO (a few seconds at most).
  bool OpenWriter() {
    for (int tries = 0; tries < 3000 && fd_ < 0; ++tries) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return fd_ >= 0;
  }
  bool Write(const std::string& bytes) {
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Reads what is there now, up to `most` bytes.
  std::string ReadSome(std::size_t most) {
    std::string bytes(most, '\0');
    const ssize_t got = ::read(fd_, bytes.data(), most);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
  }
  // Safe to call from another thread while the program under test waits.
  void Close() {
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
  }

 private:
  std::string path_;
  std::atomic<int> fd_{-1};
};

#endif  // _WIN32

#endif  // ICD_TESTS_SUPPORT_FIFO_H
