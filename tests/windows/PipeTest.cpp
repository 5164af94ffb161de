// Windows pipes, where a read or a write may wait for a long time: a read
// that gets no data and a write that the reader does not drain both end when
// a stop is asked (the read by looking at the pipe, the write by cancelling
// it from a helper thread).
#include <gtest/gtest.h>

#include "Process.h"  // windows.h, without its macros that clash with our names

#include <atomic>
#include <string>
#include <thread>

#include "../support/StopLater.h"
#include "platform/text/TextReader.h"
#include "platform/text/TextWriter.h"

namespace {

// The server end of a named pipe of a name no other test uses; the program
// under test opens the client end by name.
class PipeServer {
 public:
  explicit PipeServer(DWORD direction)
      : name_("\\\\.\\pipe\\icdtest-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++count_)) {
    handle_ = ::CreateNamedPipeW(Wide(name_).c_str(), direction, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                 nullptr);
  }
  ~PipeServer() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  bool Made() const { return handle_ != INVALID_HANDLE_VALUE; }
  const std::string& Name() const { return name_; }
  // Reads and drops what comes until the client has gone.
  void Drain() {
    char block[4096];
    DWORD got = 0;
    while (::ReadFile(handle_, block, sizeof block, &got, nullptr) && got > 0) {
    }
  }
  void Write(const std::string& bytes) {
    DWORD wrote = 0;
    ::WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
  }
  void Disconnect() { ::DisconnectNamedPipe(handle_); }

 private:
  static inline std::atomic<int> count_{0};
  std::string name_;
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

TEST(WindowsPipes, AReadThatGetsNoDataEndsWhenAStopIsAsked) {
  PipeServer server(PIPE_ACCESS_OUTBOUND);
  ASSERT_TRUE(server.Made());
  StopLater later([&] { server.Disconnect(); });
  TextReader reader;
  reader.SetStopCheck(later.Check());
  ASSERT_TRUE(reader.Open(server.Name().c_str())) << reader.Error();
  server.Write("some");
  char block[64];
  std::string got;
  while (std::size_t n = reader.Read(block, sizeof block)) got.append(block, n);
  later.Done();
  EXPECT_EQ(got, "some");
  EXPECT_TRUE(reader.Interrupted());
  EXPECT_FALSE(reader.Failed()) << reader.Error();
}

TEST(WindowsPipes, AWriteThatTheReaderDoesNotDrainEndsWhenAStopIsAsked) {
  PipeServer server(PIPE_ACCESS_INBOUND);
  ASSERT_TRUE(server.Made());
  std::thread rescuer;
  StopLater later([&] { rescuer = std::thread([&] { server.Drain(); }); });
  TextWriter writer;
  writer.SetStopCheck(later.Check());
  ASSERT_TRUE(writer.Open(server.Name().c_str())) << writer.Error();
  const std::string line(99, 'x');
  for (int i = 0; i < 10000; ++i) {  // about 1 MB: far more than the pipe holds
    writer.Write(line.data(), line.size());
    writer.Write("\n", 1);
    writer.EndUnit();
  }
  EXPECT_FALSE(writer.Close());
  later.Done();
  EXPECT_TRUE(writer.Interrupted()) << writer.Error();
  if (rescuer.joinable()) rescuer.join();
}

}  // namespace
