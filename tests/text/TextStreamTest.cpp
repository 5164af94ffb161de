// The text reader and writer on pipes and FIFOs, where a call may wait for a
// long time: every wait ends when a stop is asked (also by one signal), a
// FIFO is written only when a reader is there, a reader that quits makes the
// writer fail instead of wait, and a read that fails after some bytes is an
// error, never the end of the file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <pthread.h>
#endif

#include <atomic>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "../support/FaultEnv.h"
#include "../support/Fifo.h"
#include "../support/StopLater.h"
#include "../support/TempFolder.h"
#include "OsConsole.h"
#include "platform/text/Console.h"
#include "platform/text/TextReader.h"
#include "platform/text/TextWriter.h"

namespace {

// What a reader delivered before its input ended, and how it ended.
struct ReadResult {
  std::string bytes;
  bool interrupted = false, failed = false;
};

ReadResult ReadToTheEnd(TextReader& reader) {
  ReadResult result;
  char block[256];
  while (std::size_t got = reader.Read(block, sizeof block)) result.bytes.append(block, got);
  result.interrupted = reader.Interrupted();
  result.failed = reader.Failed();
  return result;
}

#ifndef _WIN32

// Reads (and drops) whatever comes through the test's end of a FIFO, opening
// a reader first when it has none, until nothing came for a while.
void DrainUntilQuiet(Fifo& fifo) {
  fifo.OpenReader();
  for (int idle = 0; idle < 500; ++idle) {
    if (!fifo.ReadSome(1 << 16).empty()) idle = 0;
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Writes 4 MB (more than any pipe holds) in units of 100 bytes and closes.
bool WriteMuch(TextWriter& writer) {
  const std::string unit(99, 'x');
  for (int i = 0; i < 40000; ++i) {
    writer.Write(unit.data(), unit.size());
    writer.Write("\n", 1);
    writer.EndUnit();
  }
  return writer.Close();
}

// Each wait a stop must end: the call gives up when the stop check says so,
// and tells that a stop ended it (not the end of the data, not a failure of
// the file). Without the stop, `rescue` ends the wait another way.
TEST(TextStreams, EveryWaitOnAFifoEndsWhenAStopIsAsked) {
  struct Case {
    const char* what;
    std::function<void(Fifo&)> before;  // the test's end, before the call
    std::function<void(Fifo&)> rescue;  // ends the wait where no stop does
    bool reading, writing;
    std::string delivered;  // what the reader delivers before the stop
  };
  const Case cases[] = {
      {"a read of a FIFO no writer has opened", {},
       [](Fifo& fifo) {
         fifo.OpenWriter();
         fifo.Close();
       },
       true, false, ""},
      {"a read of a FIFO whose writer sends no more",
       [](Fifo& fifo) {
         ASSERT_TRUE(fifo.OpenWriter());
         ASSERT_TRUE(fifo.Write("some\nbytes"));
       },
       [](Fifo& fifo) { fifo.Close(); }, true, false, "some\nbytes"},
      {"the open of a FIFO no reader has opened", {}, DrainUntilQuiet, false, false, ""},
      {"a write to a FIFO whose reader does not read", [](Fifo& fifo) { ASSERT_TRUE(fifo.OpenReader()); },
       DrainUntilQuiet, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    Fifo fifo(folder / "fifo");
    StopLater later([&] { c.rescue(fifo); });
    if (c.reading) {
      TextReader reader;
      reader.SetStopCheck(later.Check());
      ASSERT_TRUE(reader.Open(fifo.Path().c_str())) << reader.Error();
      if (c.before) c.before(fifo);
      const ReadResult result = ReadToTheEnd(reader);
      later.Done();
      EXPECT_TRUE(result.interrupted);
      EXPECT_FALSE(result.failed) << reader.Error();
      EXPECT_EQ(result.bytes, c.delivered);
    } else {
      if (c.before) c.before(fifo);
      TextWriter writer;
      writer.SetStopCheck(later.Check());
      const bool written = writer.Open(fifo.Path().c_str()) && (!c.writing || WriteMuch(writer));
      later.Done();
      EXPECT_FALSE(written);
      EXPECT_TRUE(writer.Interrupted()) << writer.Error();
    }
    EXPECT_TRUE(later.Stopped());
  }
}

// A reader that quits half-way makes the next write fail (a broken pipe):
// the writer neither waits for ever nor reports success.
TEST(TextWriter, AReaderThatQuitsMakesTheWriteFail) {
  ReportBrokenPipesAsWriteErrors();
  TempFolder folder;
  Fifo fifo(folder / "fifo");
  ASSERT_TRUE(fifo.OpenReader());
  std::atomic<bool> writing{true};
  std::thread quitter([&] {
    for (std::size_t got = 0; got < 1000;) {
      got += fifo.ReadSome(1000 - got).size();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fifo.Close();
    // Without a broken pipe the writer would wait for ever: after a long
    // while, read everything so that the test fails instead of hanging.
    for (int waited = 0; writing && waited < 3000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Fifo drain(fifo.Path());
    drain.OpenReader();
    while (writing) drain.ReadSome(1 << 16);
  });
  TextWriter writer;
  const bool written = writer.Open(fifo.Path().c_str()) && WriteMuch(writer);
  writing = false;
  quitter.join();
  EXPECT_FALSE(written);
  EXPECT_EQ(writer.Error(), "Broken pipe");
  EXPECT_FALSE(writer.Interrupted());
  EXPECT_LT(writer.UnitsWritten(), 40000u);
}

std::atomic<int> signalled{0};
extern "C" void NoteSignal(int signal) { signalled = signal; }

// One SIGTERM ends a write that waits for a reader to make room: the
// interrupted call is not silently made again.
TEST(TextWriter, OneStopSignalEndsAWriteThatWaits) {
  TempFolder folder;
  Fifo fifo(folder / "fifo");
  ASSERT_TRUE(fifo.OpenReader());
  signalled = 0;
  os::OnStopSignals(NoteSignal);
  const pthread_t self = ::pthread_self();
  std::atomic<bool> writing{true};
  StopLater later(
      [&] {
        Fifo drain(fifo.Path());
        drain.OpenReader();
        while (writing) drain.ReadSome(1 << 16);
      },
      [&] { ::pthread_kill(self, SIGTERM); });
  TextWriter writer;
  writer.SetStopCheck([] { return signalled != 0; });
  const bool written = writer.Open(fifo.Path().c_str()) && WriteMuch(writer);
  writing = false;
  later.Done();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  EXPECT_EQ(signalled, SIGTERM);
  EXPECT_FALSE(written);
  EXPECT_TRUE(writer.Interrupted()) << writer.Error();
}

#endif  // _WIN32

// Every OS call of reading a file fails in turn, each way: the reader
// delivers the whole file, or a part of it and says it failed. It never ends
// early as if the file had ended.
TEST(TextReader, AReadThatFailsIsNeverTheEndOfTheFile) {
  TempFolder folder;
  const std::string path = folder / "in.txt";
  std::string text;
  for (int line = 0; text.size() < 100000; ++line) text += "line " + std::to_string(line) + "\n";
  PutFile(path, text);
  ForEveryFault([&](const FaultCase& fault) {
    TextReader reader(4096);
    if (!reader.Open(path.c_str())) {
      EXPECT_NE(fault.call, 0u);
      return;  // the open failed, and said so
    }
    const ReadResult result = ReadToTheEnd(reader);
    if (!result.failed) {
      EXPECT_EQ(result.bytes.size(), text.size()) << "ended early, and said nothing";
    }
    EXPECT_TRUE(text.compare(0, result.bytes.size(), result.bytes) == 0) << "not the file's bytes";
  });
}

}  // namespace
