#include "batch/RecordRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../formats/fixed-width/RunHarness.h"

namespace {

struct Listed {
  std::int64_t number;
  std::string first, second, flags;
};

class ListingSink : public ReviewSink {
 public:
  void Add(const ReviewRecord& record) override {
    listed.push_back({record.number, std::string(record.identity.first), std::string(record.identity.second),
                      record.codes->flags});
  }
  std::vector<Listed> listed;
};

RecordCodes CodesOf(const char* site, const char* histology, const char* behavior, const char* icd3 = "    ") {
  RecordCodes codes;
  std::memcpy(codes.site, site, 4);
  std::memcpy(codes.histology, histology, 4);
  codes.behavior[0] = behavior[0];
  std::memcpy(codes.newHistology, icd3, 4);
  return codes;
}

// The review list gets exactly the recoded records whose flags are not
// "0000", numbered from 1 in input order, with their identity.
TEST(RecordRun, HandsFlaggedRecodedRecordsToTheReviewList) {
  ListingSink sink;
  RecordRun run(/*onlyIfBlank=*/true, &sink);
  RecordCodes valid = CodesOf("C509", "8140", "3");
  RecordCodes badSite = CodesOf("X999", "8140", "3");
  RecordCodes passedThrough = CodesOf("X999", "8140", "3", "8140");
  RecordCodes badBehavior = CodesOf("C509", "8140", "7");
  EXPECT_TRUE(run.Convert(valid, {"P1", "01"}));
  EXPECT_TRUE(run.Convert(badSite, {"P2", "02"}));
  EXPECT_FALSE(run.Convert(passedThrough, {"P3", "03"}));
  EXPECT_TRUE(run.Convert(badBehavior));

  ASSERT_EQ(sink.listed.size(), 2u);
  EXPECT_EQ(sink.listed[0].number, 2);
  EXPECT_EQ(sink.listed[0].first, "P2");
  EXPECT_EQ(sink.listed[0].second, "02");
  EXPECT_EQ(sink.listed[0].flags.substr(1, 1), "1");
  EXPECT_EQ(sink.listed[1].number, 4);
  EXPECT_EQ(sink.listed[1].first, "");
  EXPECT_EQ(sink.listed[1].flags.substr(3, 1), "1");
  EXPECT_EQ(run.Counts().read, 4);
  EXPECT_EQ(run.Counts().siteOutOfRange, 1);  // the passed-through record adds no flag counts
  EXPECT_EQ(run.Counts().invalidBehavior, 1);
}

// A watcher sees every record, listed or not, in input order: its number and
// identity, its codes as read and the ICD-O-3 histology it held, the answer
// when recoded, and how it was handled; the review list is not changed by it.
TEST(RecordRun, WatcherSeesEveryRecordAsItWasHandled) {
  struct Seen {
    std::int64_t number;
    std::string id, site, icdO3AsRead, newHistology, flags, bytes;
    RecordHandling handling;
    bool operator==(const Seen&) const = default;
  };
  class Watcher : public RecordWatcher {
   public:
    void Watch(const WatchedRecord& r) override {
      seen.push_back({r.number, std::string(r.identity.first), r.codes->site, std::string(r.icdO3AsRead),
                      r.codes->newHistology, r.codes->flags, std::string(r.bytes), r.handling});
    }
    std::vector<Seen> seen;
  } watcher;
  ListingSink sink;
  RecordRun run(/*onlyIfBlank=*/true, &sink);
  run.SetWatcher(&watcher);
  RecordCodes valid = CodesOf("C509", "8140", "3");
  RecordCodes badSite = CodesOf("X999", "8140", "3");
  RecordCodes kept = CodesOf("X999", "8140", "3", "8000");
  const RecordCodes withoutIcdO2 = CodesOf("C509", "    ", " ", "9999");
  run.Convert(valid, {"P1", ""}, nullptr, "the bytes");
  run.Convert(badSite, {"P2", ""});
  run.Convert(kept, {"P3", ""});
  run.PassWithoutIcdO2(withoutIcdO2, {"P4", ""});
  EXPECT_EQ(watcher.seen, (std::vector<Seen>{
                              {1, "P1", "C509", "    ", "8140", "0000", "the bytes", RecordHandling::kRecoded},
                              {2, "P2", "X999", "    ", "9999", "0100", "", RecordHandling::kRecoded},
                              {3, "P3", "X999", "8000", "8000", "0000", "", RecordHandling::kPassedThrough},
                              {4, "P4", "C509", "9999", "9999", "0000", "", RecordHandling::kWithoutIcdO2},
                          }));
  ASSERT_EQ(sink.listed.size(), 1u);
  EXPECT_EQ(sink.listed[0].number, 2);
}

class StoppingObserver : public RunObserver {
 public:
  void Progress(std::uint64_t, std::uint64_t) override {}
  void Finished(const RunCounts&) override { finished = true; }
  bool StopRequested() override { return true; }
  bool finished = false;
};

// A run its observer stops ends between records: the output holds whole
// records only, the report stays empty, and the caller is told how many.
TEST(RecordRun, StoppedRunLeavesWholeRecordsAndAnEmptyReport) {
  RunHarness run;
  std::string input;
  for (int i = 0; i < 3000; ++i) input += "C5098140300000000000\n";
  PutFile(run.fields.input, input);
  StoppingObserver observer;
  const RunFields& f = run.fields;
  try {
    Wrapper(f.input.c_str(), f.output.c_str(), f.report.c_str(), f.inLength.c_str(), f.outLength.c_str(),
            f.site.c_str(), f.histology.c_str(), f.behavior.c_str(), f.icd3Histology.c_str(), f.icd3Behavior.c_str(),
            f.onlyIfBlank, f.conversion.c_str(), f.flags.c_str(), &observer);
    FAIL() << "the run was not stopped";
  } catch (RunStopped& stopped) {
    EXPECT_EQ(stopped.RecordsHandled(), 1024);
    EXPECT_STREQ(stopped.GetMessage(), "The run was stopped after 1024 records.");
  }
  EXPECT_FALSE(observer.finished);
  EXPECT_EQ(run.Output().size(), 1024u * 22u);
  EXPECT_EQ(run.Report(), "");
}

}  // namespace

namespace {

// A record whose ICD-O-2 histology and behavior are blank: recoded, its
// ICD-O-3 histology becomes 9999, and when that replaced a value the run
// counts it so that the person can be warned; passed without recoding, it is
// counted as read and left as it was, neither listed nor flagged.
TEST(RecordRun, RecordsWithoutAnIcdO2CodeAreCountedForTheirNotices) {
  struct Case {
    const char* what;
    bool onlyIfBlank;
    const char* icd3;
    std::int64_t lost;
  } cases[] = {
      {"a value replaced", false, "8140", 1},
      {"a blank field", false, "    ", 0},
      {"9999 already", false, "9999", 0},
      {"kept by only-if-blank", true, "8140", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordRun run(c.onlyIfBlank);
    RecordCodes codes = CodesOf("C509", "    ", " ", c.icd3);
    run.Convert(codes);
    EXPECT_EQ(run.Counts().icdO3LostToBlankIcdO2, c.lost);
  }

  ListingSink sink;
  RecordRun run(false, &sink);
  const RecordCodes modern = CodesOf("C509", "    ", " ", "9999");
  run.PassWithoutIcdO2(modern);
  EXPECT_EQ(run.Counts().read, 1);
  EXPECT_EQ(run.Counts().withoutIcdO2, 1);
  EXPECT_EQ(run.Counts().notConverted, 1);  // its ICD-O-3 histology counts as it stands
  EXPECT_EQ(run.Counts().invalidHistology + run.Counts().invalidBehavior, 0);
  EXPECT_TRUE(sink.listed.empty());
}

TEST(RecordRun, NoticesSayWhatWasLeftUnconvertedAndHowToKeepIt) {
  RunCounts counts;
  EXPECT_TRUE(RunNotices(counts, "--only-if-blank").empty());
  counts.incompleteTail = 7;
  counts.withoutIcdO2 = 1;
  counts.icdO3LostToBlankIcdO2 = 2;
  EXPECT_EQ(RunNotices(counts, "--only-if-blank"),
            (std::vector<std::string>{
                "the last 7 bytes of the input do not make a whole record and were not converted",
                "1 record without an ICD-O-2 histology or behavior was left as it was",
                "2 records had an ICD-O-3 histology that became 9999 because their ICD-O-2 histology and behavior "
                "were blank; --only-if-blank keeps such records as they are"}));
}

}  // namespace
