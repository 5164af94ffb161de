// A run that lasts: its progress window, its Cancel and what a cancelled run
// leaves, on an input that arrives slowly through a FIFO (a writer thread
// sends a few records at a time with pauses, as a slow share would), on one
// that stalls, and on one that nobody writes to: Cancel always answers, and a
// cancelled run never ends as "Finished".
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "BackgroundRun.h"
#include "FormFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kRecord = "C50080003          x\n", kRecordOut = "C500800038000300001x\r\n";

// Writes `total` records into the FIFO, kBatch at a time with a pause after
// each batch, then closes it (the input ends); stops early when the reader
// has gone or the test ends. The pauses alone make the input take longer than
// the quiet time after which the window shows progress.
class SlowWriter {
 public:
  static constexpr int kBatch = 256;
  static constexpr std::chrono::milliseconds kPause{20};

  SlowWriter(const std::string& fifo, int total) : thread_([this, fifo, total] { Write(fifo, total); }) {}
  ~SlowWriter() {
    stop_ = true;
    thread_.join();
  }
  int Written() const { return written_; }

 private:
  void Write(const std::string& fifo, int total) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);  // a reader that left gives EPIPE, not a signal
    int fd = -1;
    while (fd < 0 && !stop_) {  // without blocking, so that a run that never opens it cannot hang the test
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string batch;
    for (int i = 0; i < kBatch; ++i) batch += kRecord;
    while (written_ < total && !stop_) {
      if (::write(fd, batch.data(), batch.size()) != static_cast<ssize_t>(batch.size())) break;
      written_ += kBatch;
      std::this_thread::sleep_for(kPause);
    }
    ::close(fd);
  }

  std::atomic<bool> stop_{false};
  std::atomic<int> written_{0};
  std::thread thread_;
};

// Writes `records` records into the FIFO at once, then holds it open without
// writing (a share that stalls) until told to end the input, or the test ends.
class StallingWriter {
 public:
  StallingWriter(const std::string& fifo, int records) : thread_([this, fifo, records] { Write(fifo, records); }) {}
  ~StallingWriter() {
    EndInput();
    thread_.join();
  }
  void EndInput() { end_ = true; }

 private:
  void Write(const std::string& fifo, int records) {
    int fd = -1;
    while (fd < 0 && !end_) {
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0) return;
    std::string all;
    for (int i = 0; i < records; ++i) all += kRecord;
    if (::write(fd, all.data(), all.size()) < 0) ADD_FAILURE() << "the FIFO took no records";
    while (!end_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(fd);
  }

  std::atomic<bool> end_{false};
  std::thread thread_;
};

// Waits for the runs left to stop on their own to have stopped (a guard
// against a test that would hang, not a measure of time).
bool AllRunsStopped() {
  for (int i = 0; i < 2000 && BackgroundRun::StillRunning() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return BackgroundRun::StillRunning() == 0;
}

// The FIFO's reader (the run) gets the end of its input, if it is reading.
void EndInputOf(const std::string& fifo) {
  const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
}

class LongRunTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    ASSERT_EQ(::mkfifo(input.c_str(), 0600), 0);
    const std::pair<vcl::TEdit*, std::string> fields[] = {
        {form->ebInputFile, input},     {form->ebOutputFile, output}, {form->ebReportFile, report},
        {form->ebSiteCol, "1"},         {form->ebHistCol, "5"},       {form->ebBehCol, "9"},
        {form->ebInLength, "20"},       {form->ebICD3HistCol, "10"},  {form->ebICD3BehCol, "14"},
        {form->ebFlagsCol, "15"},       {form->ebConversion, "19"},   {form->ebOutLength, "20"}};
    for (const auto& [box, text] : fields) box->Text = text;
  }

  void Run() { desktop::Click(form->pbRun); }

  TempFolder folder;
  const std::string input = folder / "in.fifo", output = folder / "out.txt", report = folder / "report.txt";
};

// A slow run shows its progress (records so far; the share is not known for a
// pipe, so the bar only shows activity), then ends as a quick run does, with
// the same bytes it would have written on the window's thread.
TEST_F(LongRunTest, SlowRunShowsProgressAndWritesTheSameResult) {
  constexpr int kRecords = 75 * SlowWriter::kBatch;  // 75 pauses: longer than the quiet time
  {
    SlowWriter writer(input, kRecords);
    Run();
  }
  ASSERT_EQ(host.progress.size(), 1u);
  const ShownProgress& shown = host.progress[0];
  EXPECT_EQ(shown.caption, "Convert");
  EXPECT_EQ(shown.owner, form->Handle());
  EXPECT_TRUE(shown.closed);
  EXPECT_THAT(shown.texts.back(), StartsWith("Converting... "));
  EXPECT_THAT(shown.texts.back(), HasSubstr(" records read"));
  EXPECT_THAT(shown.positions, ::testing::Each(-1));

  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Convert");
  EXPECT_EQ(host.messages[0].text, "Finished");
  EXPECT_EQ(host.messages[0].progressWindowsOpen, 0);
  std::string expected;
  for (int i = 0; i < kRecords; ++i) expected += kRecordOut;
  EXPECT_TRUE(GetFile(output) == expected);
  EXPECT_THAT(GetFile(report), HasSubstr("Records read from input file:               19200\r\n"));
  EXPECT_FALSE(desktop::BusyCursorShown());
}

// Cancel stops the run at a record boundary, removes the output and report it
// wrote, closes the progress window and then says so; the window stays usable.
TEST_F(LongRunTest, CancelStopsTheRunAndLeavesNoPartialFiles) {
  host.cancelProgressWhen = [](const ShownProgress& shown) { return shown.positions.size() >= 4; };
  {
    SlowWriter writer(input, 1 << 30);  // more than the run ever takes
    Run();
  }
  ASSERT_EQ(host.progress.size(), 1u);
  EXPECT_TRUE(host.progress[0].closed);
  EXPECT_THAT(host.progress[0].texts, ::testing::Contains(std::string(
                                          "Cancelling: the run stops after the record it is on...")));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Convert");
  EXPECT_THAT(host.messages[0].text, StartsWith("Cancelled after "));
  EXPECT_THAT(host.messages[0].text, HasSubstr(" records.\nThe partial Output File and Report File were removed."));
  EXPECT_EQ(host.messages[0].progressWindowsOpen, 0);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_FALSE(std::filesystem::exists(report));
  EXPECT_FALSE(desktop::BusyCursorShown());
}

// A pipe nobody writes to: the run waits before its first record. Cancel
// closes the progress window all the same, and says so; Run starts nothing
// until that run has stopped. When the pipe ends, the run stops and removes
// what it wrote.
TEST_F(LongRunTest, CancelAnswersOverAPipeWithNoWriter) {
  host.cancelProgressWhen = [](const ShownProgress&) { return true; };
  Run();
  ASSERT_EQ(host.progress.size(), 1u);
  EXPECT_TRUE(host.progress[0].closed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0].text, StartsWith("Cancelled after 0 records.\n"));
  if (BackgroundRun::StillRunning() > 0) {
    EXPECT_THAT(host.messages[0].text, HasSubstr("has not stopped yet"));
    host.messages.clear();
    Run();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "Error!");
    EXPECT_THAT(host.messages[0].text, StartsWith("The run cancelled before has not stopped yet"));
    EXPECT_EQ(host.progress.size(), 1u);  // nothing was run
  }
  EndInputOf(input);
  ASSERT_TRUE(AllRunsStopped());
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_FALSE(std::filesystem::exists(report));
  EXPECT_FALSE(desktop::BusyCursorShown());
}

// A pipe that stalls: Cancel answers whether or not the run is reading, and
// however the run then ends (stopped, or at the end of its input just after
// Cancel) it is reported as cancelled and leaves no partial output or report.
TEST_F(LongRunTest, CancelOverAStalledPipeNeverEndsAsFinished) {
  for (const bool inputEndsAtCancel : {false, true}) {
    SCOPED_TRACE(inputEndsAtCancel);
    host.messages.clear();
    host.progress.clear();
    {
      StallingWriter writer(input, 100);
      host.cancelProgressWhen = [&](const ShownProgress& shown) {
        if (shown.texts.size() < 3) return false;
        if (inputEndsAtCancel) writer.EndInput();
        return true;
      };
      Run();
      ASSERT_EQ(host.progress.size(), 1u);
      EXPECT_TRUE(host.progress[0].closed);
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].caption, "Convert");
      EXPECT_THAT(host.messages[0].text, StartsWith("Cancelled after "));
    }
    ASSERT_TRUE(AllRunsStopped());
    EXPECT_FALSE(std::filesystem::exists(output));
    EXPECT_FALSE(std::filesystem::exists(report));
  }
}

}  // namespace

namespace {

// A Cancel that comes once the run was allowed to finish is too late and is
// refused, so that the run is never reported as cancelled after it put its
// files in place; one that comes first stops the run at its last question.
TEST(BackgroundRunCancel, ComesInTimeOrIsRefusedNeverBoth) {
  for (const bool cancelFirst : {false, true}) {
    SCOPED_TRACE(cancelFirst ? "Cancel first" : "finish allowed first");
    std::atomic<bool> asked{false}, answered{false}, allowed{false};
    BackgroundRun run([&](RunObserver& observer) {
      while (!asked) std::this_thread::yield();
      allowed = observer.FinishAllowed();
      answered = true;
    });
    bool stopTaken = false;
    if (cancelFirst) stopTaken = run.RequestStop();
    asked = true;
    while (!answered) std::this_thread::yield();
    if (!cancelFirst) stopTaken = run.RequestStop();
    run.Finish();
    EXPECT_EQ(allowed, !cancelFirst);
    EXPECT_EQ(stopTaken, cancelFirst);
    EXPECT_EQ(run.StopWasRequested(), cancelFirst);
  }
}

}  // namespace
