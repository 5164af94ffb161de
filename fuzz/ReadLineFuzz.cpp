// ReadLine on arbitrary bytes, both forms, through two readers that must agree:
// the stream interface's own byte-at-a-time reader (over memory) and the file
// object's buffered reader (over a file, with a small buffer so that lines
// cross buffer refills).
//
// Checked on every input: both readers give the same lines, the same counts
// and the same error at the same place; no piece is longer than size - 1; a
// line is never silently shortened (the consumed counts add up to the input
// read so far); and an input read without error is consumed to its last byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "ZdException.h"
#include "ZdIO.h"
#include "ZdStream.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ReadLineFuzz: %s\n", what);
  std::abort();
}

// Bytes in memory, read through the interface's generic line reader.
class MemoryInput : public ZdInputStreamInterface {
 public:
  explicit MemoryInput(const std::string& bytes) : bytes_(bytes) {}
  void GetStreamName(ZdString& name) const override { name = "memory"; }
  int32_t Read(void* buffer, int32_t count, bool must_read_all) override {
    const auto n = static_cast<int32_t>(std::min<std::size_t>(static_cast<std::size_t>(count), bytes_.size() - at_));
    std::memcpy(buffer, bytes_.data() + at_, static_cast<std::size_t>(n));
    at_ += static_cast<std::size_t>(n);
    if (n < count && must_read_all) ThrowZdException("short read", "MemoryInput");
    return n;
  }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// What one reader made of the input: each line and its count, then the error
// that ended the reading (empty when it reached the end).
struct Reading {
  std::vector<std::pair<std::string, int32_t>> lines;
  std::string error;
  bool operator==(const Reading&) const = default;
};

// size 0 means the ZdString form; otherwise the buffer form with that size.
Reading ReadAll(ZdInputStreamInterface& stream, uint32_t size, std::size_t inputSize) {
  Reading reading;
  std::vector<char> buffer(size + 1, '\x7f');
  std::size_t consumedSoFar = 0;
  try {
    for (std::size_t guard = 0; guard <= inputSize + 1; ++guard) {
      int32_t consumed;
      std::string text;
      if (size == 0) {
        ZdString line;
        consumed = stream.ReadLine(line);
        text.assign(line.GetCString(), line.GetLength());
      } else {
        consumed = stream.ReadLine(buffer.data(), size);
        if (buffer[size] != '\x7f') Fail("wrote past the buffer");
        const char* end = static_cast<const char*>(std::memchr(buffer.data(), '\0', size));
        if (end == nullptr) Fail("line not terminated");
        text.assign(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
      }
      if (consumed < 0 || consumedSoFar + static_cast<std::size_t>(consumed) > inputSize) Fail("bad count");
      consumedSoFar += static_cast<std::size_t>(consumed);
      if (consumed == 0) return reading;  // end of the stream
      reading.lines.emplace_back(text, consumed);
    }
    Fail("reading did not end");
  } catch (const ZdException& error) {
    reading.error = error.GetMessage();
    return reading;
  }
}

void CheckOneForm(const std::string& bytes, uint32_t size) {
  MemoryInput memory(bytes);
  const Reading generic = ReadAll(memory, size, bytes.size());

  const std::string path = fuzzfiles::Path("lines.txt");
  fuzzfiles::Put(path, bytes);
  ZdIO file(path.c_str(), 0x301);
  file.SetBufferSize(8000);  // the smallest buffer, so long inputs refill it
  const Reading buffered = ReadAll(file, size, bytes.size());
  if (!(generic == buffered)) Fail("the buffered reader disagrees with the generic one");

  std::size_t total = 0;
  for (const auto& [text, consumed] : generic.lines) {
    if (size != 0 && text.size() > size - 1) Fail("piece longer than size - 1");
    // A piece holds no line end; a NUL inside a line shows as a shorter text,
    // but the count still covers every byte.
    if (text.find_first_of("\r\n") != std::string::npos) Fail("line end stored");
    total += static_cast<std::size_t>(consumed);
  }
  if (generic.error.empty() && total != bytes.size()) Fail("input not consumed to its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto bufferSize = input.ConsumeIntegralInRange<uint32_t>(2, 64);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  CheckOneForm(bytes, 0);
  CheckOneForm(bytes, bufferSize);
  return 0;
}
