// The text-mode reader and writer that every run reads and writes through,
// with tiny blocks (drawn from the data) so that every read and write crosses
// block edges, and with each read or written piece in a buffer of exactly its
// size, so that a copy one byte too far is a sanitizer report.
//
// Checked on every input: the reader delivers exactly the bytes before the
// first Ctrl-Z with every CR removed, whatever the mix of Read,
// ReadNotingLineFeeds (which must tell whether a line feed was among them) and
// TakeIf; the writer stores exactly what it was given with every LF as CR LF
// (bytes committed through Reserve as they stand) and counts every unit.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "platform/text/TextReader.h"
#include "platform/text/TextWriter.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "TextModeFuzz: %s\n", what);
  std::abort();
}

// A heap block of exactly `size` bytes (never a null pointer, also for 0), so
// that the sanitizer sees a copy past its end.
struct Piece {
  explicit Piece(std::size_t n) : bytes(new char[n]), size(n) {}
  std::unique_ptr<char[]> bytes;
  std::size_t size;
};

void CheckReader(const std::string& bytes, FuzzedDataProvider& ops) {
  const std::string path = fuzzfiles::Path("text.in");
  fuzzfiles::Put(path, bytes);
  const std::string expected = fuzzfiles::TextModeContent(bytes);
  TextReader reader(ops.ConsumeIntegralInRange<std::size_t>(1, 64));
  if (!reader.Open(path.c_str())) Fail("cannot open");
  std::size_t at = 0;
  auto checkPiece = [&](const Piece& piece, std::size_t got) {
    if (got > piece.size || expected.compare(at, got, piece.bytes.get(), got) != 0) Fail("wrong bytes");
    if (got < piece.size && at + got != expected.size()) Fail("short read before the end");
    at += got;
  };
  while (ops.remaining_bytes() > 0) {
    const int op = ops.ConsumeIntegralInRange<int>(0, 2);
    const auto count = ops.ConsumeIntegralInRange<std::size_t>(0, 80);
    const Piece piece(count);
    if (op == 0) {
      checkPiece(piece, reader.Read(piece.bytes.get(), count));
    } else if (op == 1) {
      bool lineFeed = true;
      const std::size_t got = reader.ReadNotingLineFeeds(piece.bytes.get(), count, lineFeed);
      const char* copied = piece.bytes.get();
      if (lineFeed != (std::find(copied, copied + std::min(got, count), '\n') != copied + std::min(got, count)))
        Fail("line feed not told");
      checkPiece(piece, got);
    } else {
      const char c = count % 2 == 0 && at < expected.size() ? expected[at] : static_cast<char>(count);
      const bool taken = reader.TakeIf(c);
      if (taken != (at < expected.size() && expected[at] == c)) Fail("TakeIf disagrees");
      at += taken;
    }
  }
  for (const Piece rest(100); at < expected.size();) {
    const std::size_t got = reader.Read(rest.bytes.get(), rest.size);
    if (got == 0) Fail("input ended early");
    checkPiece(rest, got);
  }
  char extra;
  if (reader.Read(&extra, 1) != 0 || reader.Failed()) Fail("input did not end");
}

void CheckWriter(const std::string& bytes, FuzzedDataProvider& ops) {
  const std::string path = fuzzfiles::Path("text.out");
  fuzzfiles::Remove(path);
  const auto blockSize = ops.ConsumeIntegralInRange<std::size_t>(2, 64);
  TextWriter writer(blockSize, ops.ConsumeIntegralInRange<std::size_t>(1, 8));
  if (!writer.Open(path.c_str()) || !writer.Empty()) Fail("cannot open for writing");
  std::string expected;
  std::uint64_t units = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t count = std::min(bytes.size() - at, ops.ConsumeIntegralInRange<std::size_t>(1, 90));
    if (ops.ConsumeBool() && count <= blockSize) {
      std::memcpy(writer.Reserve(count), bytes.data() + at, count);
      writer.Commit(count);
      expected.append(bytes, at, count);
    } else {
      const Piece piece(count);
      std::memcpy(piece.bytes.get(), bytes.data() + at, count);
      writer.Write(piece.bytes.get(), count);
      for (const char c : bytes.substr(at, count)) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    writer.EndUnit();
    ++units;
    at += count;
  }
  if (!writer.Close()) Fail("close failed");
  if (writer.UnitsWritten() != units) Fail("units not all counted");
  if (fuzzfiles::Get(path) != expected) Fail("the file differs from what was written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string bytes = input.ConsumeRandomLengthString(16384);
  const std::vector<std::uint8_t> rest = input.ConsumeRemainingBytes<std::uint8_t>();
  FuzzedDataProvider readOps(rest.data(), rest.size());
  CheckReader(bytes, readOps);
  FuzzedDataProvider writeOps(rest.data(), rest.size());
  CheckWriter(bytes, writeOps);
  return 0;
}
