// The fault loop of conversion runs, in the manner of SQLite's I/O-error
// tests: a run of each record format is made once counting its OS calls,
// then once for every call failing in turn (an I/O error, a full disk, a
// short transfer). No run may report success over bytes that differ from the
// fault-free run's. Each run either
// - succeeds with exactly the fault-free output, report and review list; or
// - fails with a message that names one of its files, leaving the older
//   review list byte for byte, the older output and report byte for byte
//   (formats that stage them), or for fixed-width records the older output or
//   whole records of the new one and the older, an empty or a whole report;
//   and no temporary file behind.
// A long run's write-behind (its output started on its way to the disk as it
// goes, waited for later, and synced by a helper thread) fails the run the
// same way when any of its calls reports a failure.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "../formats/GzipBytes.h"
#include "../support/FaultEnv.h"
#include "../support/TempFolder.h"
#include "engine/ICDException.h"
#include "batch/RunBlockSizes.h"
#include "formats/RecordFormats.h"

namespace {

const std::string kOldOutput = "older output\r\n", kOldReport = "older report\r\n", kOldReview = "older review\r\n";
constexpr std::size_t kRecordBytes = 22;  // a fixed-width record of 20 characters and CR LF

std::string FixedWidthInput() {
  std::string input;
  for (int i = 0; i < 40; ++i) input += (i % 3 == 0 ? "C50081200           " : "C50080003           ") + std::string("\r\n");
  return input;
}

std::string CsvInput() {
  std::string input = "patientIdNumber,primarySite,histologyIcdO2,behaviorIcdO2\r\n";
  for (int i = 0; i < 30; ++i) input += std::to_string(i) + ",C500," + (i % 3 == 0 ? "8120,0" : "8000,3") + "\r\n";
  return input;
}

std::string XmlInput() {
  std::string input = "<?xml version=\"1.0\"?>\n<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n";
  for (int i = 0; i < 20; ++i)
    input += "<Patient><Item naaccrId=\"patientIdNumber\">" + std::to_string(i) +
             "</Item><Tumor><Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">" +
             (i % 3 == 0 ? "8120" : "8000") + "</Item><Item naaccrId=\"behaviorIcdO2\">" + (i % 3 == 0 ? "0" : "3") +
             "</Item></Tumor></Patient>\n";
  return input + "</NaaccrData>\n";
}

struct Scenario {
  const char* what;
  const char* format;
  std::string input;
  const char* inputName;
  const char* outputName;
  bool review;
};

std::vector<Scenario> Scenarios() {
  std::vector<Scenario> scenarios;
  for (const bool review : {false, true}) {
    scenarios.push_back({"fixed-width", "fixed-width", FixedWidthInput(), "in.txt", "out.txt", review});
    scenarios.push_back({"NAACCR XML", "naaccr-xml", XmlInput(), "in.xml", "out.xml", review});
    scenarios.push_back({"NAACCR XML, gzip", "naaccr-xml", Gzip(XmlInput()), "in.xml.gz", "out.xml.gz", review});
    scenarios.push_back({"delimited text", "csv", CsvInput(), "in.csv", "out.csv", review});
  }
  return scenarios;
}

struct Files {
  std::string output, report, review;
  bool operator==(const Files&) const = default;
};

class RunFaultLoop : public ::testing::TestWithParam<int> {
 protected:
  RunFaultLoop() : s_(Scenarios()[static_cast<std::size_t>(GetParam())]) {
    request.input = folder / s_.inputName;
    request.output = folder / s_.outputName;
    request.report = folder / "report.txt";
    if (s_.review) request.review = folder / "review.csv";
    request.inLength = request.outLength = "20";
    request.siteCol = "1", request.histCol = "5", request.behCol = "9";
    request.icd3HistCol = "10", request.icd3BehCol = "14", request.flagsCol = "15";
  }

  void Arrange() {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      if (entry.path().filename().string().starts_with(".")) std::filesystem::remove(entry.path());
    PutFile(request.input, s_.input);
    PutFile(request.output, kOldOutput);
    PutFile(request.report, kOldReport);
    PutFile(folder / "review.csv", kOldReview);
  }

  // The run's error message, or "" when it succeeded.
  std::string Run() {
    try {
      FindRecordFormat(s_.format)->run(request, {}, nullptr);
      return "";
    } catch (const ICDException& error) {
      return error.GetMessage()[0] != '\0' ? error.GetMessage() : "(an error without a message)";
    }
  }

  Files Now() const { return {GetFile(request.output), GetFile(request.report), GetFile(folder / "review.csv")}; }

  // The files of the folder beside the run's own four.
  std::vector<std::string> Others() const {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != s_.inputName && name != s_.outputName && name != "report.txt" && name != "review.csv")
        others.push_back(name);
    }
    return others;
  }

  bool NamesAFile(const std::string& message) const {
    for (const std::string& name : {request.input, request.output, request.report, request.review})
      if (!name.empty() && message.find(name) != std::string::npos) return true;
    return false;
  }

  // What a failed fixed-width run may leave: the older output or whole
  // records of the new one; the older report, an empty one or a whole one.
  void ExpectWholeRecordsAtMost(const Files& now, const Files& faultFree) const {
    const bool older = now.output == kOldOutput;
    const bool wholeRecords = now.output.size() % kRecordBytes == 0 &&
                              faultFree.output.compare(0, now.output.size(), now.output) == 0;
    EXPECT_TRUE(older || wholeRecords) << now.output.size() << " bytes of " << faultFree.output.size() << ": "
                                       << now.output;
    const bool wholeReport = now.report.rfind("             Conversion Program Results\r\n", 0) == 0 &&
                             now.report.size() == faultFree.report.size();
    EXPECT_TRUE(now.report == kOldReport || now.report.empty() || wholeReport) << now.report;
  }

  // The failed calls a run may do without and still succeed, with the
  // fault-free bytes: closing a file it did not write through (the input, a
  // target it claimed or looked at), removing a file it no longer needs (a
  // backup, a temporary file) and listing the folder for such files, the
  // sync helper's own descriptor (the final sync then does its work), a short
  // read at the end of the input (it moves no byte), and giving a new file
  // the target's owner (where it cannot, the file is narrowed instead). Any
  // other failed call — a read of the input, a look at a file, a claim on
  // one, a write, sync or close of a file the run writes, the folder's sync —
  // must fail the run.
  bool MayDoWithout(FaultEnv::Call call, const std::string& file, Fault fault) const {
    const std::string name = std::filesystem::path(file).filename().string();
    const bool staged = FindRecordFormat(s_.format)->stagesFiles;
    const bool writtenThrough = name.starts_with(".") ? name.ends_with(".tmp")
                                                      : !staged && (name == s_.outputName || name == "report.txt");
    switch (call) {
      case FaultEnv::Call::kClose: return !writtenThrough;
      case FaultEnv::Call::kRemove:
      case FaultEnv::Call::kListFolder:
      case FaultEnv::Call::kDuplicate:
      case FaultEnv::Call::kSetOwner: return true;
      case FaultEnv::Call::kRead: return fault == Fault::kShort;
      default: return false;
    }
  }

  Scenario s_;
  TempFolder folder;
  ConversionRequest request;
};

TEST_P(RunFaultLoop, NoRunSucceedsOverBytesThatDifferAndNoFailureLosesTheOlderFiles) {
  const bool staged = FindRecordFormat(s_.format)->stagesFiles;
  SetRunBlockSizes({16, 64});  // the fixed-width run then makes many reads and writes
  Arrange();
  std::size_t calls = 0;
  std::vector<FaultEnv::Call> kinds;
  std::vector<std::string> files;
  {
    FaultEnv counting;
    ASSERT_EQ(Run(), "");
    calls = counting.Calls();
    for (std::size_t n = 1; n <= calls; ++n) {
      kinds.push_back(counting.CallAt(n));
      files.push_back(counting.FileAt(n));
    }
  }
  const Files faultFree = Now();
  ASSERT_NE(faultFree.output, kOldOutput);
  ASSERT_TRUE(Others().empty());
  int failures = 0, successes = 0;
  for (const FaultCase& fault : FaultCases(calls)) {
    SCOPED_TRACE(fault.Describe());
    Arrange();
    std::string message;
    bool injected = false;
    {
      FaultEnv failing(fault);
      message = Run();
      injected = failing.Injected();
    }
    EXPECT_EQ(GetFile(request.input), s_.input);
    // No temporary file behind, unless removing it was the call that failed:
    // then it stays under its own hidden name, for a later save to clear.
    for (const std::string& other : Others())
      EXPECT_TRUE(kinds[fault.call - 1] == FaultEnv::Call::kRemove && other.starts_with(".")) << other;
    const Files now = Now();
    if (message.empty()) {
      ++successes;
      EXPECT_EQ(now, faultFree);
      EXPECT_TRUE(!injected || MayDoWithout(kinds[fault.call - 1], files[fault.call - 1], fault.fault))
          << "the run succeeded without call " << fault.call << " (kind " << static_cast<int>(kinds[fault.call - 1]) << ") on " << files[fault.call - 1];
      continue;
    }
    ++failures;
    EXPECT_TRUE(NamesAFile(message)) << message;
    EXPECT_EQ(now.review, kOldReview);
    if (staged) {
      EXPECT_EQ(now.output, kOldOutput);
      EXPECT_EQ(now.report, kOldReport);
    } else {
      ExpectWholeRecordsAtMost(now, faultFree);
    }
  }
  SetRunBlockSizes({});
  EXPECT_GT(failures, 0);
  RecordProperty("calls", static_cast<int>(calls));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RunFaultLoop, ::testing::Range(0, static_cast<int>(Scenarios().size())),
                         [](const auto& info) {
                           const Scenario s = Scenarios()[static_cast<std::size_t>(info.param)];
                           std::string name = std::string(s.what) + (s.review ? " with review" : "");
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Over 40 MB of output: the run starts its output on its way to the disk
// every 8 MB, waits for what it started 24 MB before, and has a helper thread
// sync the output once 32 MB are written. A failure reported by any of these
// calls fails the run, naming the output, with the older output and report as
// they were and no temporary file behind; the sync's failure too, though the
// helper reports it to no one but the run. When the helper cannot have a
// descriptor of its own the run does without it and succeeds.
TEST(RunWriteBehind, AFailureOfAnyCallFailsTheRunAndKeepsTheOlderFiles) {
  TempFolder folder;
  ConversionRequest request;
  request.input = folder / "in.csv";
  request.output = folder / "out.csv";
  request.report = folder / "report.txt";
  std::string input = "patientIdNumber,primarySite,histologyIcdO2,behaviorIcdO2\r\n";
  for (int i = 0; input.size() < (42 << 20); ++i) input += std::to_string(i) + ",C500,8000,3\r\n";
  PutFile(request.input, input);
  const auto run = [&] {
    PutFile(request.output, kOldOutput);
    PutFile(request.report, kOldReport);
    try {
      FindRecordFormat("csv")->run(request, {}, nullptr);
      return std::string();
    } catch (const ICDException& error) {
      return std::string(error.GetMessage());
    }
  };
  std::string output, report;
  {
    FaultEnv counting;
    ASSERT_EQ(run(), "");
    output = GetFile(request.output);
    report = GetFile(request.report);
  }
  using Call = FaultEnv::Call;
  const struct {
    Call call;
    const char* what;
  } kFailing[] = {
      {Call::kStartWriteBack, "starting"},
      {Call::kFinishWriteBack, "waiting"},
      {Call::kSync, "the helper's sync, the first of the run"},
  };
  for (const auto& failing : kFailing) {
    SCOPED_TRACE(failing.what);
    std::string message;
    {
      FaultEnv env(failing.call, Fault::kIoError);
      message = run();
      EXPECT_TRUE(env.Injected());
    }
    EXPECT_THAT(message, ::testing::HasSubstr(request.output));
    // (Compared whole, not shown: the new output is 42 MB.)
    EXPECT_TRUE(GetFile(request.output) == kOldOutput) << "the older output was replaced";
    EXPECT_TRUE(GetFile(request.report) == kOldReport) << "the older report was replaced";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 3);
  }
  {
    FaultEnv env(Call::kDuplicate, Fault::kIoError);
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(env.Injected());
  }
  EXPECT_TRUE(GetFile(request.output) == output) << "the output differs from the fault-free run's";
  EXPECT_EQ(GetFile(request.report), report);
}

}  // namespace
