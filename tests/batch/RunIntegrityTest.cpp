// A run never reports success over output that is not what it says: a record
// cut short at the end is named, an input that changes while it is read fails
// the run, and an output or report in use by another run is refused before it
// is touched.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <string>

#include <gmock/gmock.h>

#include "OsFile.h"
#include "OsLock.h"
#include "../formats/fixed-width/RunHarness.h"
#include "batch/RunReport.h"

namespace {

using ::testing::HasSubstr;

const std::string kValid = "C50080003          x", kValidOut = "C500800038000300001x";

class CountsObserver : public RunObserver {
 public:
  void Progress(std::uint64_t, std::uint64_t) override {}
  void Finished(const RunCounts& counts) override { finished = counts; }
  RunCounts finished;
};

// The characters after the last whole record are counted (line ends aside),
// not converted, and left out of the report, which stays as it always is.
TEST(RunIntegrity, RecordCutShortAtTheEndIsCountedNotConverted) {
  struct Case {
    const char* what;
    std::string input;
    std::int64_t records, tail;
    std::size_t outputSize;
  } cases[] = {
      {"whole records", kValid + "\r\n" + kValid + "\r\n", 2, 0, 44},
      {"no line end after the last", kValid + "\n" + kValid, 2, 0, 42},
      {"blank lines after the last", kValid + "\r\n\r\n\n", 1, 0, 22},
      {"seven characters", kValid + "\n" + "C500800", 1, 7, 22},
      {"seven characters after records without line ends", kValid + kValid + "C500800", 2, 7, 40},
      {"a short record and its line end", kValid + "\n" + "C50080003\r\n", 1, 9, 22},
      {"a short record only", "C50080003", 0, 9, 0},
      {"the rest cut at a Ctrl-Z", kValid + "\nC5008\x1a" + kValid, 1, 5, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness run;
    PutFile(run.fields.input, c.input);
    CountsObserver observer;
    ASSERT_EQ(run.Run(&observer), 0);
    EXPECT_EQ(observer.finished.read, c.records);
    EXPECT_EQ(observer.finished.incompleteTail, c.tail);
    EXPECT_EQ(run.Output().size(), c.outputSize);
    EXPECT_EQ(run.Report().find("bytes"), std::string::npos);
  }
  RunCounts counts;
  counts.incompleteTail = 7;
  EXPECT_EQ(IncompleteTailNotice(counts),
            "the last 7 bytes of the input do not make a whole record and were not converted");
  EXPECT_EQ(IncompleteTailNotice(RunCounts{}), "");
}

// An observer that changes the input when the run first asks whether to stop
// (after 1024 records), while the run is still reading it.
class InputChanger : public RunObserver {
 public:
  explicit InputChanger(std::function<void()> change) : change_(std::move(change)) {}
  void Progress(std::uint64_t, std::uint64_t) override {}
  void Finished(const RunCounts&) override { finished = true; }
  bool StopRequested() override {
    if (change_) std::exchange(change_, nullptr)();
    return false;
  }
  bool finished = false;

 private:
  std::function<void()> change_;
};

TEST(RunIntegrity, InputThatChangesWhileItIsReadFailsTheRun) {
  namespace fs = std::filesystem;
  std::string records;
  for (int i = 0; i < 3000; ++i) records += kValid + "\r\n";
  struct Case {
    const char* what;
    std::function<void(const std::string& input)> change;
  } cases[] = {
      {"appended to", [](const std::string& in) { std::ofstream(Utf8Path(in), std::ios::app) << kValid; }},
      {"truncated", [](const std::string& in) { fs::resize_file(Utf8Path(in), 100); }},
      {"rewritten in place, same size",
       [&](const std::string& in) {
         const int fd = os::OpenFile(in.c_str(), os::OpenMode{.write = true});
         ASSERT_GE(fd, 0);
         ASSERT_EQ(os::WriteFileAt(fd, 0, "D", 1), 1);
         os::CloseFile(fd);
       }},
#ifndef _WIN32  // Windows replaces no file that is open, and the run holds its input open
      {"replaced under its name",
       [&](const std::string& in) {
         PutFile(in + ".new", records);
         ASSERT_EQ(std::rename((in + ".new").c_str(), in.c_str()), 0);
       }},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness run;
    PutFile(run.fields.input, records);
    // An old time of change, so a change now is seen whatever the clock's grain.
    fs::last_write_time(Utf8Path(run.fields.input), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    InputChanger observer([&] { c.change(run.fields.input); });
    const ICDException error = run.RunExpectingError(&observer);
    EXPECT_THAT(error.GetMessage(), HasSubstr("\" changed while it was read"));
    EXPECT_STREQ(error.GetCallPath(), "Wrapper() of Cwrapper");
    EXPECT_FALSE(observer.finished);
    EXPECT_EQ(run.Report(), "");  // an empty report: the run did not finish
  }
}

// A descriptor of its own on the file, marked as in use as a run marks it.
class OtherRun {
 public:
  explicit OtherRun(const std::string& path) : fd_(os::OpenFile(path.c_str(), os::OpenMode{.write = true})) {}
  ~OtherRun() { os::CloseFile(fd_); }
  bool Claim() { return os::ClaimFile(fd_) == os::LockResult::kLocked; }

 private:
  int fd_;
};

TEST(RunIntegrity, OutputOrReportInUseByAnotherRunIsRefusedUntouched) {
  struct Case {
    const char* what;
    std::string RunFields::*file;
    const char* message;
  } cases[] = {
      {"output", &RunFields::output, "Output File \"%s\" is in use by another run."},
      {"report", &RunFields::report, "Report File \"%s\" is in use by another run."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness run;
    PutFile(run.fields.input, kValid + "\n");
    PutFile(run.fields.output, "old output");
    PutFile(run.fields.report, "old report");
    {
      OtherRun other(run.fields.*c.file);
      ASSERT_TRUE(other.Claim());
      const ICDException error = run.RunExpectingError();
      char expected[512];
      std::snprintf(expected, sizeof expected, c.message, (run.fields.*c.file).c_str());
      EXPECT_STREQ(error.GetMessage(), expected);
      EXPECT_EQ(run.Output(), "old output");
      EXPECT_EQ(run.Report(), "old report");
    }
    EXPECT_EQ(run.Run(), 0);  // free again once the other run has closed it
    EXPECT_EQ(run.Output(), kValidOut + "\r\n");
  }
}

// A run holds its files until it ends, and a run's own mark never stands in
// the way of the next run.
TEST(RunIntegrity, RunsOneAfterAnotherOnTheSameFiles) {
  RunHarness run;
  PutFile(run.fields.input, kValid + "\n");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Output(), kValidOut + "\r\n");
}

}  // namespace
