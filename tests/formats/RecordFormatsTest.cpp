// Every record format runs in the one run skeleton and is started through the
// one table: what the skeleton promises holds for each of them alike. A run
// that is stopped or whose input changes under it leaves the older review
// list byte for byte (and, for the formats that stage their files, the older
// output and report too) and no temporary file; progress reports the share of
// the input read; the review list's columns are the format's own. A dry run
// and a preview go through the same skeleton and write nothing.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "engine/ICDException.h"
#include "formats/RecordFormats.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr int kRecords = 3000;  // three stops' worth of records

// One format's input of kRecords records that all need review (hand review 1),
// and the request that converts it.
struct FormatCase {
  const char* format;
  std::string input;
  std::function<void(ConversionRequest&)> configure;
  const char* reviewIdTitles;  // the review list's ID columns as the format titles them
};

std::string FixedWidthInput() {
  std::string input;
  for (int i = 0; i < kRecords; ++i) input += "C50081200           \r\n";
  return input;
}

std::string CsvInput() {
  std::string input = "patientIdNumber,tumorRecordNumber,primarySite,histologyIcdO2,behaviorIcdO2\n";
  for (int i = 0; i < kRecords; ++i) input += std::to_string(i) + ",01,C500,8120,0\n";
  return input;
}

std::string XmlInput() {
  std::string input = "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n";
  for (int i = 0; i < kRecords; ++i)
    input += "<Patient><Item naaccrId=\"patientIdNumber\">" + std::to_string(i) +
             "</Item><Tumor><Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">8120</Item>"
             "<Item naaccrId=\"behaviorIcdO2\">0</Item></Tumor></Patient>\n";
  return input + "</NaaccrData>\n";
}

std::vector<FormatCase> Cases() {
  return {
      {"fixed-width", FixedWidthInput(),
       [](ConversionRequest& r) {
         r.inLength = r.outLength = "20";
         r.siteCol = "1", r.histCol = "5", r.behCol = "9", r.icd3HistCol = "10", r.icd3BehCol = "14";
       },
       "Record,ID,ID2,"},
      {"csv", CsvInput(), nullptr, "Record,patientIdNumber,tumorRecordNumber,"},
      {"naaccr-xml", XmlInput(), nullptr, "Record,patientIdNumber,tumorRecordNumber,"},
  };
}

// Does something to the run at its first question between records.
class Meddler : public RunObserver {
 public:
  explicit Meddler(std::function<bool()> atFirstQuestion) : atFirstQuestion_(std::move(atFirstQuestion)) {}
  void Progress(std::uint64_t bytesRead, std::uint64_t) override { lastBytes = bytesRead; }
  void RecordsRead(std::int64_t, std::uint64_t bytesRead, std::uint64_t bytesTotal) override {
    lastBytes = bytesRead;
    total = bytesTotal;
  }
  void Finished(const RunCounts&) override { finished = true; }
  bool StopRequested() override { return ++asked_ == 1 && atFirstQuestion_(); }

  std::uint64_t lastBytes = 0, total = 0;
  bool finished = false;

 private:
  std::function<bool()> atFirstQuestion_;
  int asked_ = 0;
};

class RecordFormatsTest : public ::testing::TestWithParam<int> {
 protected:
  RecordFormatsTest() : c_(Cases()[static_cast<std::size_t>(GetParam())]) {
    PutFile(folder / "in", c_.input);
    request.input = folder / "in";
    request.output = folder / "out";
    request.report = folder / "report";
    request.review = folder / "review.csv";
    if (c_.configure) c_.configure(request);
  }

  RunOutcome Run(RunObserver* observer = nullptr) { return FindRecordFormat(c_.format)->run(request, purpose, observer); }

  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
  }

  FormatCase c_;
  TempFolder folder;
  ConversionRequest request;
  RunPurpose purpose;
};

TEST_P(RecordFormatsTest, CompletedRunListsEveryRecordUnderTheFormatsOwnTitles) {
  const RunOutcome outcome = Run();
  EXPECT_EQ(outcome.counts.read, kRecords);
  EXPECT_EQ(outcome.counts.written, kRecords);
  EXPECT_EQ(outcome.listed, kRecords);
  EXPECT_TRUE(outcome.reviewWritten);
  EXPECT_THAT(GetFile(folder / "review.csv"), StartsWith(c_.reviewIdTitles));
  EXPECT_EQ(FilesInFolder(), 4u);  // input, output, report, review list: no temporary file
}

// Stopped at the first question, or the input rewritten by then: the older
// review list stays byte for byte; a staged format keeps its older output and
// report too, the fixed-width run keeps whole records and an empty report.
TEST_P(RecordFormatsTest, RunThatDoesNotSucceedLeavesTheOlderReviewListAsItWas) {
  const bool staged = FindRecordFormat(c_.format)->stagesFiles;
  struct Way {
    const char* what;
    bool stop;
  } ways[] = {{"stopped", true}, {"input changed", false}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    PutFile(folder / "in", c_.input);
    PutFile(folder / "out", "older output");
    PutFile(folder / "report", "older report");
    PutFile(folder / "review.csv", "older review list");
    Meddler observer([&] {
      if (!way.stop) PutFile(folder / "in", c_.input + c_.input);
      return way.stop;
    });
    try {
      Run(&observer);
      ADD_FAILURE() << "the run succeeded";
    } catch (RunStopped& stopped) {
      EXPECT_TRUE(way.stop);
      EXPECT_GT(stopped.RecordsHandled(), 0);
    } catch (ICDException& error) {
      EXPECT_FALSE(way.stop);
      EXPECT_THAT(error.GetMessage(), HasSubstr("changed while it was read"));
    }
    EXPECT_FALSE(observer.finished);
    EXPECT_EQ(GetFile(folder / "review.csv"), "older review list");
    if (staged) {
      EXPECT_EQ(GetFile(folder / "out"), "older output");
      EXPECT_EQ(GetFile(folder / "report"), "older report");
    } else {
      EXPECT_EQ(GetFile(folder / "report"), "");
      EXPECT_EQ(GetFile(folder / "out").size() % 22, 0u);  // whole records only
    }
    EXPECT_EQ(FilesInFolder(), 4u);
  }
}

// A stop asked for at the run's last question, after its last record (the
// window's Cancel as the bar shows 100 %): the run puts nothing in place, the
// review list included; a fixed-width run keeps its whole records and an
// empty report, as after any stop.
TEST_P(RecordFormatsTest, AStopAtTheLastQuestionPutsNothingInPlace) {
  class StopAtTheEnd : public RunObserver {
   public:
    void Progress(std::uint64_t, std::uint64_t) override {}
    void Finished(const RunCounts&) override { ADD_FAILURE() << "the run finished"; }
    bool FinishAllowed() override { return false; }
  } observer;
  for (const char* name : {"out", "report", "review.csv"}) PutFile(folder / name, std::string("older ") + name);
  EXPECT_THROW(Run(&observer), RunStopped);
  EXPECT_EQ(GetFile(folder / "review.csv"), "older review.csv");
  if (FindRecordFormat(c_.format)->stagesFiles) {
    EXPECT_EQ(GetFile(folder / "out"), "older out");
    EXPECT_EQ(GetFile(folder / "report"), "older report");
  } else {
    EXPECT_EQ(GetFile(folder / "out").size(), c_.input.size());  // every record, whole, as converted
    EXPECT_EQ(GetFile(folder / "report"), "");
  }
  EXPECT_EQ(FilesInFolder(), 4u);
}

// A second run that shares any file the first one writes (its output, report
// or review list; of this format or of another) is refused at once with the
// first run under way, before it writes anything; the first completes, and
// every file is from that one run. Shared files may be new or older ones.
TEST_P(RecordFormatsTest, ASecondRunOnAnyFileOfARunUnderWayIsRefused) {
  const struct {
    const char* field;
    std::string ConversionRequest::*file;
  } shared[] = {{"Output File", &ConversionRequest::output},
                {"Report File", &ConversionRequest::report},
                {"Review File", &ConversionRequest::review}};
  const std::vector<FormatCase> cases = Cases();
  for (const bool older : {false, true})
    for (const auto& share : shared)
      for (const FormatCase& second : cases) {
        SCOPED_TRACE(std::string(share.field) + (older ? " (older file there)" : " (new)") + ", second run " +
                     second.format);
        for (const char* name : {"out", "report", "review.csv", "out2", "report2", "review2.csv"})
          std::filesystem::remove(folder / name);
        if (older)
          for (const char* name : {"out", "report", "review.csv"}) PutFile(folder / name, "older");
        PutFile(folder / "in2", second.input);
        ConversionRequest other;
        if (second.configure) second.configure(other);
        other.input = folder / "in2";
        other.output = folder / "out2", other.report = folder / "report2", other.review = folder / "review2.csv";
        other.*share.file = request.*share.file;
        std::string refusal;
        Meddler observer([&] {
          try {
            FindRecordFormat(second.format)->run(other, {}, nullptr);
          } catch (ICDException& error) {
            refusal = error.GetMessage();
          }
          return false;
        });
        const RunOutcome first = Run(&observer);
        EXPECT_EQ(refusal, std::string(share.field) + " \"" + request.*share.file + "\" is in use by another run.");
        EXPECT_EQ(first.counts.written, kRecords);
        EXPECT_THAT(GetFile(folder / "review.csv"), StartsWith(c_.reviewIdTitles));
        EXPECT_THAT(GetFile(folder / "report"), HasSubstr("Records read from input file:"));
        for (const char* name : {"out2", "report2", "review2.csv"})
          EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
      }
}

// Progress counts the bytes of the input read, for every format (a run that
// reported none would leave the window's bar a busy marquee).
TEST_P(RecordFormatsTest, ProgressReportsTheShareOfTheInputRead) {
  Meddler observer([] { return false; });
  Run(&observer);
  EXPECT_TRUE(observer.finished);
  EXPECT_GT(observer.lastBytes, 0u);
  EXPECT_EQ(observer.total, c_.input.size());
}

// A dry run reads and converts the whole input as a run does (the same
// counts, records written and listed), with or without older files there,
// and leaves the folder as it was: no file created, emptied, replaced or
// left beside.
TEST_P(RecordFormatsTest, DryRunCountsAsARunAndChangesNoFile) {
  purpose.kind = RunKind::kDryRun;
  for (const bool olderFiles : {false, true}) {
    SCOPED_TRACE(olderFiles ? "older files there" : "no older files");
    if (olderFiles)
      for (const char* name : {"out", "report", "review.csv"}) PutFile(folder / name, std::string("older ") + name);
    const std::vector<std::string> before = FolderListing(folder);
    Meddler observer([] { return false; });
    const RunOutcome dry = Run(&observer);
    EXPECT_TRUE(observer.finished);
    EXPECT_EQ(FolderListing(folder), before);
    EXPECT_EQ(dry.listed, kRecords);
    EXPECT_FALSE(dry.reviewWritten);
    const RunOutcome run = FindRecordFormat(c_.format)->run(request, {}, nullptr);
    EXPECT_EQ(FormatReport(dry.counts), FormatReport(run.counts));
    EXPECT_EQ(dry.listed, run.listed);
    std::filesystem::remove(folder / "out");
    std::filesystem::remove(folder / "report");
    std::filesystem::remove(folder / "review.csv");
  }
}

// What a run refuses before it changes a file, a dry run refuses alike, with
// the same message; and it changes no file either.
TEST_P(RecordFormatsTest, DryRunRefusesWhatARunRefuses) {
  const struct {
    const char* what;
    std::function<void(ConversionRequest&)> spoil;
  } cases[] = {
      {"output is the input", [](ConversionRequest& r) { r.output = r.input; }},
      {"review list is the report", [](ConversionRequest& r) { r.review = r.report; }},
      {"report in a missing folder", [this](ConversionRequest& r) { r.report = folder / "missing/report"; }},
      {"review list in a missing folder", [this](ConversionRequest& r) { r.review = folder / "missing/r.csv"; }},
      {"input missing", [this](ConversionRequest& r) { r.input = folder / "missing.txt"; }},
#ifndef _WIN32  // Windows names another reason for a folder
      {"report is a folder", [this](ConversionRequest& r) { r.report = folder.Path().string(); }},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConversionRequest spoiled = request;
    c.spoil(spoiled);
    std::string refusals[2];
    for (const RunKind kind : {RunKind::kDryRun, RunKind::kConvert}) {
      RunPurpose asked;
      asked.kind = kind;
      const std::vector<std::string> before = FolderListing(folder);
      try {
        FindRecordFormat(c_.format)->run(spoiled, asked, nullptr);
        ADD_FAILURE() << "not refused";
      } catch (ICDException& error) {
        refusals[kind == RunKind::kDryRun] = error.GetMessage();
      }
      EXPECT_EQ(FolderListing(folder), before);
    }
    EXPECT_EQ(refusals[1], refusals[0]);
  }
}

// Sees every record it reads, each numbered, whether listed or not.
class Watcher : public RecordWatcher {
 public:
  void Watch(const WatchedRecord& record) override {
    numbers.push_back(record.number);
    sites.emplace_back(record.codes->site);
    handlings.push_back(record.handling);
  }
  std::vector<std::int64_t> numbers;
  std::vector<std::string> sites;
  std::vector<RecordHandling> handlings;
};

// A preview shows its watcher the first records and ends: no file a run
// would write is named, looked at or made; only-if-blank is as a run has it.
TEST_P(RecordFormatsTest, PreviewShowsTheFirstRecordsAndWritesNothing) {
  Watcher watcher;
  request.output = request.report = request.review = "";
  request.onlyIfBlank = true;
  purpose = {RunKind::kPreview, 5, &watcher};
  const std::vector<std::string> before = FolderListing(folder);
  Run();
  EXPECT_EQ(FolderListing(folder), before);
  ASSERT_GE(watcher.numbers.size(), 5u);  // a format that reads in blocks may go on to the block's end
  EXPECT_EQ(std::vector<std::int64_t>(watcher.numbers.begin(), watcher.numbers.begin() + 5),
            (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(watcher.sites[0], "C500");
  EXPECT_EQ(watcher.handlings[0], RecordHandling::kRecoded);
}

// A record that names its codes by item (NAACCR XML, delimited text) and holds
// no ICD-O-2 histology or behavior is a modern record: the run copies it as it
// is, counts it as left alone and lists none of it; an older record beside it
// is converted as ever. A file of modern records alone comes out byte for byte.
TEST(RecordFormats, ModernRecordsWithoutIcdO2AreLeftAsTheyAre) {
  struct Case {
    const char* format;
    std::string modern, old, oldConverted;  // one record each, before and after
    std::string head, tail;                 // around the records
  } const cases[] = {
      {"naaccr-xml",
       "<Patient><Tumor><Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\"> </Item>"
       "<Item naaccrId=\"histologicTypeIcdO3\">8500</Item><Item naaccrId=\"behaviorCodeIcdO3\">3</Item></Tumor>"
       "</Patient>\n",
       "<Patient><Tumor><Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">8120</Item>"
       "<Item naaccrId=\"behaviorIcdO2\">0</Item></Tumor></Patient>\n",
       "<Patient><Tumor><Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">8120</Item>"
       "<Item naaccrId=\"behaviorIcdO2\">0</Item><Item naaccrId=\"histologicTypeIcdO3\">8120</Item>"
       "<Item naaccrId=\"behaviorCodeIcdO3\">1</Item></Tumor></Patient>\n",
       "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n", "</NaaccrData>\n"},
      {"csv", "C500,,,8500,3\r\n", "C500,8120,0,,\r\n", "C500,8120,0,8120,1\r\n",
       "primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TempFolder folder;
    ConversionRequest request;
    request.input = folder / "in";
    request.output = folder / "out";
    request.report = folder / "report";
    request.review = folder / "review.csv";
    request.noConversionFlag = true;

    const std::string modernOnly = c.head + c.modern + c.modern + c.tail;
    PutFile(folder / "in", modernOnly);
    RunOutcome outcome = FindRecordFormat(c.format)->run(request, {}, nullptr);
    EXPECT_EQ(GetFile(folder / "out"), modernOnly);
    EXPECT_EQ(outcome.counts.read, 2);
    EXPECT_EQ(outcome.counts.withoutIcdO2, 2);
    EXPECT_EQ(outcome.listed, 0);

    PutFile(folder / "in", c.head + c.modern + c.old + c.tail);
    outcome = FindRecordFormat(c.format)->run(request, {}, nullptr);
    EXPECT_EQ(GetFile(folder / "out"), c.head + c.modern + c.oldConverted + c.tail);
    EXPECT_EQ(outcome.counts.withoutIcdO2, 1);
    EXPECT_EQ(outcome.listed, 1);  // the older record: hand review
    EXPECT_THAT(GetFile(folder / "review.csv"), HasSubstr("\r\n2,"));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RecordFormatsTest, ::testing::Range(0, 3), [](const auto& info) {
  std::string name = Cases()[static_cast<std::size_t>(info.param)].format;
  std::erase(name, '-');
  return name;
});

}  // namespace
