// ByteSource on failing disks and slow pipes: a read that fails after some
// bytes ends the bytes with the system's reason (plain or gzip data alike),
// never as if the file had ended or its gzip data were cut short; and a wait
// on a FIFO ends when a stop is asked.
#include "formats/common/ByteSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../support/FaultEnv.h"
#include "../../support/Fifo.h"
#include "../../support/StopLater.h"
#include "../../support/TempFolder.h"
#include "../GzipBytes.h"

namespace {

struct Taken {
  std::string bytes;
  bool failed = false, interrupted = false;
  std::string error;
};

// Reads as the runs do, in pieces of 64 KB.
Taken TakeAll(ByteSource& source) {
  Taken taken;
  std::string block(1 << 16, '\0');
  while (std::size_t got = source.Read(block.data(), block.size())) taken.bytes.append(block, 0, got);
  taken.failed = source.Failed();
  taken.interrupted = source.Interrupted();
  taken.error = source.Error();
  return taken;
}

// Every OS call of reading the file fails in turn, each way: the bytes are
// all there, or a part of them with the system's reason for the failure.
TEST(ByteSource, AReadThatFailsEndsWithTheSystemsReason) {
  std::string text;
  for (int line = 0; text.size() < 3 * ByteSource::kBlockSize; ++line)
    text += "<Item naaccrId=\"x\">" + std::to_string(line * 7919 % 100003) + "</Item>\n";
  const std::string systemReasons[] = {std::strerror(EIO), std::strerror(ENOSPC)};
  for (const bool gzip : {false, true}) {
    SCOPED_TRACE(gzip ? "gzip data" : "plain data");
    TempFolder folder;
    const std::string path = folder / "in";
    PutFile(path, gzip ? Gzip(text) : text);
    ForEveryFault([&](const FaultCase& fault) {
      ByteSource source;
      if (!source.Open(path.c_str())) {
        EXPECT_NE(fault.call, 0u);
        return;  // the open failed, and said so
      }
      const Taken taken = TakeAll(source);
      EXPECT_TRUE(text.compare(0, taken.bytes.size(), taken.bytes) == 0) << "not the file's bytes";
      if (!taken.failed) {
        EXPECT_EQ(taken.bytes.size(), text.size()) << "ended early, and said nothing";
      } else {
        EXPECT_TRUE(taken.error == systemReasons[0] || taken.error == systemReasons[1]) << taken.error;
      }
    });
  }
}

#ifndef _WIN32

// A read that waits on a FIFO ends when a stop is asked: with no writer yet,
// or with a writer that sent some bytes and no more.
TEST(ByteSource, AWaitOnAFifoEndsWhenAStopIsAsked) {
  for (const std::string sent : {"", "<NaaccrData"}) {
    SCOPED_TRACE(sent.empty() ? "no writer" : "a writer that stalls");
    TempFolder folder;
    Fifo fifo(folder / "fifo");
    StopLater later([&] {
      fifo.OpenWriter();
      fifo.Close();
    });
    ByteSource source;
    source.SetStopCheck(later.Check());
    ASSERT_TRUE(source.Open(fifo.Path().c_str())) << source.Error();
    if (!sent.empty()) {
      ASSERT_TRUE(fifo.OpenWriter());
      ASSERT_TRUE(fifo.Write(sent));
    }
    const Taken taken = TakeAll(source);
    later.Done();
    EXPECT_TRUE(later.Stopped());
    EXPECT_TRUE(taken.interrupted);
    EXPECT_TRUE(taken.failed);  // so that no caller takes the bytes for whole
    EXPECT_EQ(sent.compare(0, taken.bytes.size(), taken.bytes), 0);
  }
}

#endif  // _WIN32

}  // namespace
