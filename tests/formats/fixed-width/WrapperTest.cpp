// Whole runs, byte for byte: records, line ends, optional columns, the
// only-if-blank option, the report, and the errors that come after output
// has been written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunHarness.h"
#include "batch/RunBlockSizes.h"
#include "batch/RunReport.h"

namespace {

// Input records (20 characters: codes at 1-9, ICD-O-3 fields, flags and
// mark blank, "x" at 20) and what a run with the default fields makes of them.
const std::string kValid = "C50080003          x", kValidOut = "C500800038000300001x";
const std::string kReview1 = "C50081200          x", kReview1Out = "C500812008120110001x";
const std::string kReview2 = "C50085801          x", kReview2Out = "C500858018580120001x";
const std::string kBadSite = "D50080003          x", kBadSiteOut = "D500800039999901001x";
const std::string kBadHist = "C50080053          x", kBadHistOut = "C500800539999900101x";
const std::string kBadBeh = "C50080004          x", kBadBehOut = "C500800049999900011x";

std::string WithCrLf(std::string text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

std::string ReportOf(RunCounts counts) { return WithCrLf(FormatReport(counts)); }

TEST(Wrapper, ConvertsEveryKindOfRecordAndCountsIt) {
  RunHarness run;
  PutFile(run.fields.input, kValid + "\r\n" + kReview1 + "\n" + kReview2 + "\r\n" + kBadSite + "\n" + kBadHist +
                                "\n" + kBadBeh + "\n");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Output(), kValidOut + "\r\n" + kReview1Out + "\r\n" + kReview2Out + "\r\n" + kBadSiteOut + "\r\n" +
                              kBadHistOut + "\r\n" + kBadBehOut + "\r\n");
  EXPECT_EQ(run.Report(),
            "             Conversion Program Results\r\n"
            "Records read from input file:                   6\r\n"
            "Records written to converted file:              6\r\n"
            "Records not converted:                          3\r\n"
            "\r\n"
            "Hand review = 1:                                1\r\n"
            "Hand review = 2:                                1\r\n"
            "ICD-O-2 Site code Out of Range:                 1\r\n"
            "Invalid ICD-O-2 Histology codes:                1\r\n"
            "Invalid ICD-O-2 Behavior codes:                 1\r\n");
}

TEST(Wrapper, ReadsRecordsNotLines) {
  struct Case {
    const char* what;
    std::string input, output;
    int records;
  } cases[] = {
      {"empty input", "", "", 0},
      {"shorter than one record", "C5008000\n", "", 0},
      {"no line ends", kValid + kValid, kValidOut + kValidOut, 2},
      {"LF and CR LF ends", kValid + "\n" + kValid + "\r\n", kValidOut + "\r\n" + kValidOut + "\r\n", 2},
      {"last record without end", kValid + "\n" + kValid, kValidOut + "\r\n" + kValidOut, 2},
      {"line longer than a record", kValid + kValid + "\n", kValidOut + kValidOut + "\r\n", 2},
      {"line shorter than a record", "C50080003\n         x\n", kValidOut + "\r\n", 1},
      {"trailing part ignored", kValid + "\nC500", kValidOut + "\r\n", 1},
      {"carriage returns dropped", "C5008\r0003   \r       x\r\r\n", kValidOut + "\r\n", 1},
      {"Ctrl-Z ends the input", kValid + "\n" + "\x1a" + kValid + "\n", kValidOut + "\r\n", 1},
      {"LF inside a record is data", "C50080003          \n\n", "C500800038000300001\r\n\r\n", 1},
  };
  for (const Case& c : cases) {
    RunHarness run;
    PutFile(run.fields.input, c.input);
    EXPECT_EQ(run.Run(), 0) << c.what;
    EXPECT_EQ(run.Output(), c.output) << c.what;
    RunCounts counts;
    counts.read = counts.written = c.records;
    EXPECT_EQ(run.Report(), ReportOf(counts)) << c.what;
  }
}

TEST(Wrapper, LongerOutputRecordIsPaddedWithSpacesAndOptionalColumnsCanBeOff) {
  struct Case {
    const char* conversion;
    const char* flags;
    std::string output;
  } cases[] = {
      {"19", "15", "C500800038000300001 "},
      {"0", "0", "C5008000380003      "},
      {"", "abc", "C5008000380003      "},
      {"20", "0", "C5008000380003     1"},
      {"-4", "17", "C5008000380003  0000"},
  };
  for (const Case& c : cases) {
    RunHarness run;
    run.fields.inLength = "14";
    run.fields.conversion = c.conversion;
    run.fields.flags = c.flags;
    PutFile(run.folder / "in.txt", "C50080003     \n");
    EXPECT_EQ(run.Run(), 0) << c.conversion << "/" << c.flags;
    EXPECT_EQ(run.Output(), c.output + "\r\n") << c.conversion << "/" << c.flags;
  }
}

// Records longer than the blocks files are read and written in.
TEST(Wrapper, LongRecordsCrossBlocks) {
  RunHarness run;
  run.fields.inLength = "600000";
  run.fields.outLength = "1000000";
  const std::string record = kValid + std::string(600000 - 20, 'y');
  PutFile(run.fields.input, record + "\n" + record + "\r\n" + record);
  EXPECT_EQ(run.Run(), 0);
  const std::string converted = kValidOut + std::string(600000 - 20, 'y') + std::string(400000, ' ');
  EXPECT_TRUE(run.Output() == converted + "\r\n" + converted + "\r\n" + converted);
  RunCounts counts;
  counts.read = counts.written = 3;
  EXPECT_EQ(run.Report(), ReportOf(counts));
}

// Tiny blocks: every record, line end, carriage return and Ctrl-Z meets a
// block edge of the reader or the writer, and the files are the same.
TEST(Wrapper, TinyBlocksGiveTheSameFiles) {
  const std::string input = kValid + "\r\n" + kReview1 + "\n" + kBadSite + kBadHist + "\r\n" + kBadBeh.substr(0, 7) +
                            "\r" + kBadBeh.substr(7) + "\n" + kReview2 + "\x1a" + kValid;
  RunHarness reference;
  PutFile(reference.fields.input, input);
  ASSERT_EQ(reference.Run(), 0);
  for (const RunBlockSizes sizes : {RunBlockSizes{1, 1}, RunBlockSizes{3, 23}, RunBlockSizes{7, 64}}) {
    SCOPED_TRACE(std::to_string(sizes.input) + " " + std::to_string(sizes.output));
    RunHarness run;
    PutFile(run.fields.input, input);
    SetRunBlockSizes(sizes);
    const int result = run.Run();
    SetRunBlockSizes({});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run.Output(), reference.Output());
    EXPECT_EQ(run.Report(), reference.Report());
  }
}

// Only-if-blank: a record is recoded when its ICD-O-3 histology field reads as
// 0 and does not start with "0"; any other record passes through unchanged,
// flags field included, with no mark, and adds only to "Records not converted"
// (when its field holds "9999").
TEST(Wrapper, OnlyIfBlankRecodesBlankFieldsAndPassesOthersThrough) {
  struct Case {
    const char* field;
    bool recoded;
  } cases[] = {{"    ", true}, {"abcd", true}, {" 0  ", true}, {"0000", false}, {" 123", false}, {"9999", false}};
  for (const Case& c : cases) {
    RunHarness run;
    run.fields.onlyIfBlank = true;
    const std::string record = std::string("C50081200") + c.field + "7abcdzx";
    PutFile(run.fields.input, kReview1 + "\n" + record + "\n");
    EXPECT_EQ(run.Run(), 0);
    const std::string expected = c.recoded ? kReview1Out : record;
    EXPECT_EQ(run.Output(), kReview1Out + "\r\n" + expected + "\r\n") << "field '" << c.field << "'";
    RunCounts counts;
    counts.read = counts.written = 2;
    counts.handReview1 = c.recoded ? 2 : 1;
    counts.notConverted = std::string(c.field) == "9999";
    EXPECT_EQ(run.Report(), ReportOf(counts)) << "field '" << c.field << "'";
  }
}

// A record passed through with a NUL at the ICD-O-3 behavior column leaves
// nothing behind that could fail the next record.
TEST(Wrapper, PassedThroughRecordDoesNotAffectTheNext) {
  RunHarness run;
  run.fields.onlyIfBlank = true;
  const std::string passed = std::string("C500800038000") + '\0' + "abcdzx";
  PutFile(run.fields.input, passed + "\n" + kReview1 + "\n");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Output(), passed + "\r\n" + kReview1Out + "\r\n");
}

// An ICD-O-3 field beyond the input record reads as blank for every record,
// never as what the previous record's output left there.
TEST(Wrapper, FieldBeyondTheInputRecordReadsBlank) {
  RunHarness run;
  run.fields.onlyIfBlank = true;
  run.fields.inLength = "9";
  PutFile(run.fields.input, "C50080003\nC50081200\n");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Output(), "C500800038000300001 \r\nC500812008120110001 \r\n");
}

// An engine error (a NUL in the ICD-O-3 histology field) keeps the records
// written before it and leaves the report empty.
TEST(Wrapper, EngineErrorKeepsEarlierRecordsAndLeavesReportEmpty) {
  for (bool onlyIfBlank : {false, true}) {
    RunHarness run;
    run.fields.onlyIfBlank = onlyIfBlank;
    PutFile(run.fields.report, "old report");
    PutFile(run.fields.input, kValid + "\n" + std::string("C50080003\0         x\n", 21) + kValid + "\n");
    const ICDException error = run.RunExpectingError();
    EXPECT_STREQ(error.GetMessage(), "ICD-O-3 Histology string is not length 4");
    EXPECT_STREQ(error.GetModule(), "TConvert");
    EXPECT_STREQ(error.GetCallPath(), "Convert() of TConvert\r\nWrapper() of Cwrapper");
    EXPECT_EQ(run.Output(), kValidOut + "\r\n");
    EXPECT_EQ(run.Report(), "");
  }
}

// A NUL in a code field is an invalid code, not an error.
TEST(Wrapper, NulInACodeFieldIsFlagged) {
  RunHarness run;
  PutFile(run.fields.input, std::string("C5\0" "0" "8000" "3          x\n", 21) + std::string("C500" "8\0" "00" "3          x\n", 21) +
                                std::string("C500" "8000" "\0" "          x\n", 21));
  EXPECT_EQ(run.Run(), 0);
  EXPECT_EQ(run.Output(), std::string("C5\0" "0" "80003" "9999901001x\r\n", 22) + std::string("C500" "8\0" "003" "9999900101x\r\n", 22) +
                              std::string("C500" "8000" "\0" "9999900011x\r\n", 22));
}

// A write that fails never ends in success: the report is finished, counts
// no record as written, and the error says how many were lost.
TEST(Wrapper, FullDiskEndsInErrorAfterTheReport) {
  RunHarness run;
  run.fields.output = "/dev/full";
  PutFile(run.fields.input, kValid + "\n" + kReview1 + "\n");
  const ICDException error = run.RunExpectingError();
  EXPECT_STREQ(error.GetMessage(),
               "2 of 2 records could not be written to the Output File \"/dev/full\": No space left on device. "
               "The report counts them as not written.");
  EXPECT_STREQ(error.GetCallPath(), "Wrapper() of Cwrapper");
  RunCounts counts;
  counts.read = 2;
  counts.handReview1 = 1;
  EXPECT_EQ(run.Report(), ReportOf(counts));
}

TEST(Wrapper, FullDiskForTheReportEndsInError) {
  RunHarness run;
  run.fields.report = "/dev/full";
  PutFile(run.fields.input, kValid + "\n");
  const ICDException error = run.RunExpectingError();
  EXPECT_STREQ(error.GetMessage(), "Report File \"/dev/full\" could not be written: No space left on device.");
  EXPECT_EQ(run.Output(), kValidOut + "\r\n");
}

class CountingObserver : public RunObserver {
 public:
  void Progress(std::uint64_t, std::uint64_t) override {}
  void Finished(const RunCounts& counts) override { finished = counts; }
  RunCounts finished;
};

TEST(Wrapper, ObserverReceivesTheCountsOfACompletedRun) {
  RunHarness run;
  PutFile(run.fields.input, kValid + "\n" + kBadSite + "\n");
  CountingObserver observer;
  const RunFields& f = run.fields;
  EXPECT_EQ(Wrapper(f.input.c_str(), f.output.c_str(), f.report.c_str(), "20", "20", "1", "5", "9", "10", "14",
                    false, "0", "0", &observer),
            0);
  EXPECT_EQ(observer.finished.read, 2);
  EXPECT_EQ(observer.finished.written, 2);
  EXPECT_EQ(observer.finished.siteOutOfRange, 1);
}

// Between records the observer hears how far the run has come, each time it
// is asked whether to stop: every 1024 records, with the input's bytes.
TEST(Wrapper, ObserverHearsTheRecordsReadEvery1024Records) {
  struct Heard {
    std::int64_t records;
    std::uint64_t bytesRead, bytesTotal;
  };
  class RecordsObserver : public CountingObserver {
   public:
    void RecordsRead(std::int64_t records, std::uint64_t bytesRead, std::uint64_t bytesTotal) override {
      heard.push_back({records, bytesRead, bytesTotal});
    }
    std::vector<Heard> heard;
  };
  RunHarness run;
  std::string input;
  for (int i = 0; i < 2500; ++i) input += kValid + "\n";
  PutFile(run.fields.input, input);
  RecordsObserver observer;
  const RunFields& f = run.fields;
  EXPECT_EQ(Wrapper(f.input.c_str(), f.output.c_str(), f.report.c_str(), "20", "20", "1", "5", "9", "10", "14",
                    false, "0", "0", &observer),
            0);
  ASSERT_EQ(observer.heard.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(observer.heard[i].records, 1024 * static_cast<std::int64_t>(i + 1));
    EXPECT_GE(observer.heard[i].bytesRead, 21u * 1024 * (i + 1));  // read ahead in blocks, never behind
    EXPECT_EQ(observer.heard[i].bytesTotal, input.size());
  }
}

}  // namespace
