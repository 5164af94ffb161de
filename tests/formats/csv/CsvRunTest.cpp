// Whole runs over delimited text: what the output, the report and the review
// list hold, and what a failed run leaves behind.
#include "formats/csv/CsvRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "../../support/HeapPeak.h"
#include "../../support/TempFolder.h"
#include "../GzipBytes.h"
#include "engine/ICDException.h"
#include "formats/common/ByteSink.h"
#include "formats/csv/CsvDetect.h"
#include "formats/csv/CsvReader.h"
#include "formats/csv/CsvText.h"
#include "platform/InputLimits.h"
#include "review/ReviewFileWriter.h"

namespace {

class CsvRunTest : public ::testing::Test {
 protected:
  CsvRunOptions Options() {
    CsvRunOptions options;
    options.input = folder / "in.csv";
    options.output = folder / "out.csv";
    options.report = folder / "report.txt";
    return options;
  }

  // Runs with the given input in in.csv; the message of the run's error, or "" when it succeeded.
  std::string Run(const std::string& input, CsvRunOptions options, ReviewSink* review = nullptr) {
    PutFile(folder / "in.csv", input);
    try {
      counts = ConvertCsv(options, ReviewTarget{review}).counts;
      return "";
    } catch (ICDException& error) {
      EXPECT_STREQ(error.GetCallPath(), "ConvertCsv() of CsvRun");
      return error.GetMessage();
    }
  }

  std::string Output() { return GetFile(folder / "out.csv"); }

  TempFolder folder;
  RunCounts counts;
};

// The same records in each separator and line-end style: the results land in
// the named columns and every other byte is as it was.
TEST_F(CsvRunTest, ConvertsWithEachSeparator) {
  struct Case {
    const char* name;
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"comma, LF",
       "id,primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3\n"
       "1,C500,8000,3,,\n"
       "2,C500,8120,0,,\n",
       "id,primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3\n"
       "1,C500,8000,3,8000,3\n"
       "2,C500,8120,0,8120,1\n"},
      {"semicolon, CR LF",
       "id;primarySite;histologyIcdO2;behaviorIcdO2;histologicTypeIcdO3;behaviorCodeIcdO3\r\n"
       "1;C500;8000;3;;\r\n"
       "2;D500;8000;3;;\r\n",
       "id;primarySite;histologyIcdO2;behaviorIcdO2;histologicTypeIcdO3;behaviorCodeIcdO3\r\n"
       "1;C500;8000;3;8000;3\r\n"
       "2;D500;8000;3;9999;9\r\n"},
      {"tab, no line end at the end",
       "id\tprimarySite\thistologyIcdO2\tbehaviorIcdO2\thistologicTypeIcdO3\tbehaviorCodeIcdO3\n"
       "1\tC500\t9960\t1\t\t",
       "id\tprimarySite\thistologyIcdO2\tbehaviorIcdO2\thistologicTypeIcdO3\tbehaviorCodeIcdO3\n"
       "1\tC500\t9960\t1\t9960\t3"},
      {"comma, the last row ended by a carriage return alone (its behavior is 3, not \"3\\r\")",
       "id,primarySite,histologyIcdO2,behaviorIcdO2\r\n"
       "1,C500,8000,3\r",
       "id,primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3\r\n"
       "1,C500,8000,3,8000,3\r"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(c.input, Options()), "") << c.name;
    EXPECT_EQ(Output(), c.output) << c.name;
  }
}

TEST_F(CsvRunTest, AppendsMissingResultColumnsAndReadsWrittenCodeForms) {
  CsvRunOptions options = Options();
  options.columns.site = "Site";
  options.columns.histology = "Morphology";
  options.columns.newHistology = "ICD-O-3";
  options.columns.newBehavior = "icd-o-3";  // one column: "8140/3"
  options.columns.flags = "Flags";
  options.columns.conversion = "Converted";
  const std::string input =
      "\xEF\xBB\xBF" "Case;Site;Morphology\r\n"
      "a;C50.9;8140/3\r\n"
      "b;c50.9;8140\r\n"  // no behavior anywhere
      "c;C50;8120/0\r\n";  // site not read
  ASSERT_EQ(Run(input, options), "");
  EXPECT_EQ(Output(),
            "\xEF\xBB\xBF" "Case;Site;Morphology;ICD-O-3;Flags;Converted\r\n"
            "a;C50.9;8140/3;8140/3;0000;1\r\n"
            "b;c50.9;8140;9999/9;0001;\r\n"
            "c;C50;8120/0;9999/9;0100;\r\n");  // no mark for a record that was not converted
  EXPECT_EQ(counts.read, 3);
  EXPECT_EQ(counts.written, 3);
  EXPECT_EQ(counts.notConverted, 2);
  EXPECT_EQ(counts.invalidBehavior, 1);
  EXPECT_EQ(counts.siteOutOfRange, 1);
  std::string report = FormatReport(counts);
  for (std::size_t at = 0; (at = report.find('\n', at)) != std::string::npos; at += 2) report.insert(at, "\r");
  EXPECT_EQ(GetFile(options.report), report);
}

// Quoted fields with separators, quotes and line breaks inside, in columns the
// run does not write, come out byte for byte; so does a quoted result field's
// quoting, an empty line and a row left alone by the only-if-blank rule.
TEST_F(CsvRunTest, KeepsEveryByteItDoesNotChange) {
  CsvRunOptions options = Options();
  options.onlyIfBlank = true;
  const std::string input =
      "\"note, free\",primarySite,histologyIcdO2,behaviorIcdO2,\"histologicTypeIcdO3\",behaviorCodeIcdO3,tail\r\n"
      "\"he said \"\"no\"\"\r\nthen, yes\",C500,8000,3,\"\",,  spaced  \r\n"
      "\r\n"
      "plain,\"C500\",\"8120\",\"0\",\"    \",\"\",\"\"\r\n"
      "kept,C500,8000,3,8001,1,x\n"
      "\"\"\"\",C500,8000,3,,,\"a\nb\"";
  ASSERT_EQ(Run(input, options), "");
  EXPECT_EQ(Output(),
            "\"note, free\",primarySite,histologyIcdO2,behaviorIcdO2,\"histologicTypeIcdO3\",behaviorCodeIcdO3,tail\r\n"
            "\"he said \"\"no\"\"\r\nthen, yes\",C500,8000,3,\"8000\",3,  spaced  \r\n"
            "\r\n"
            "plain,\"C500\",\"8120\",\"0\",\"8120\",\"1\",\"\"\r\n"
            "kept,C500,8000,3,8001,1,x\n"
            "\"\"\"\",C500,8000,3,8000,3,\"a\nb\"");
  EXPECT_EQ(counts.read, 4);
  EXPECT_EQ(counts.handReview1, 1);
}

// A generated document in which every untouched field differs in its quoting,
// content and line end: read back, every field outside the written columns,
// every separator and every line end is as it was.
TEST_F(CsvRunTest, ByteForByteOnAWholeDocument) {
  const char* pieces[] = {"", "x", "\"q\"", "\"a,b\"", "\"l\nm\"", "\"d\"\"q\"", " s ", "\"\""};
  std::string input = "k,primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3,z\n";
  for (int i = 0; i < 200; ++i) {
    input += std::string(pieces[i % 8]) + ",C" + std::to_string(500 + i % 310) + "," +
             std::to_string(8000 + i * 7) + "," + std::to_string(i % 10) + ",," + (i % 3 ? "\"\"" : "") + "," +
             pieces[(i / 8) % 8] + (i % 2 ? "\r\n" : "\n");
  }
  ASSERT_EQ(Run(input, Options()), "");
  CsvReader in, out;
  ASSERT_TRUE(in.Open((folder / "in.csv").c_str()));
  ASSERT_TRUE(out.Open((folder / "out.csv").c_str()));
  CsvRow a, b;
  int rows = 0;
  while (in.Next(a)) {
    ASSERT_TRUE(out.Next(b));
    ASSERT_EQ(a.FieldCount(), b.FieldCount());
    EXPECT_EQ(a.LineEnd(), b.LineEnd()) << a.line;
    for (std::size_t i = 0; i < a.FieldCount(); ++i)
      if (rows == 0 || (i != 4 && i != 5)) {
        EXPECT_EQ(a.Raw(i), b.Raw(i)) << "line " << a.line << " field " << i;
      }
    ++rows;
  }
  EXPECT_FALSE(out.Next(b));
  EXPECT_EQ(rows, 201);
}

// A row is put together in the output's block when it fits there, and
// handed over piece by piece when it does not (a long free-text field): both
// give the same bytes.
TEST_F(CsvRunTest, ARowLongerThanTheOutputBlockIsWrittenWhole) {
  std::string note = "\"";
  for (int i = 0; note.size() < 3 * ByteSink::kBlockSize / 2; ++i) note += i % 50 == 0 ? "\"\", \r\n" : "text ";
  note += "\"";
  const std::string header = "note,primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3\r\n";
  ASSERT_EQ(Run(header + note + ",C500,8000,3,,\r\nshort,C500,8120,0,,\r\n" + note + ",C500,8000,3,\"\",x\r\n",
                Options()),
            "");
  EXPECT_TRUE(Output() == header + note + ",C500,8000,3,8000,3\r\nshort,C500,8120,0,8120,1\r\n" + note +
                              ",C500,8000,3,\"8000\",3\r\n");
}

// A gzip input is read by its content, and an output named *.gz is packed.
TEST_F(CsvRunTest, ReadsAndWritesGzip) {
  const std::string input = "primarySite;histologyIcdO2;behaviorIcdO2\r\nC500;8120;0\r\n";
  PutFile(folder / "in.csv.gz", Gzip(input));
  EXPECT_TRUE(LooksLikeCsvHeader((folder / "in.csv.gz").c_str()));
  CsvRunOptions options = Options();
  options.input = folder / "in.csv.gz";
  options.output = folder / "out.csv.gz";
  ASSERT_NO_THROW(ConvertCsv(options));
  EXPECT_EQ(Gunzip(GetFile(folder / "out.csv.gz")),
            "primarySite;histologyIcdO2;behaviorIcdO2;histologicTypeIcdO3;behaviorCodeIcdO3\r\n"
            "C500;8120;0;8120;1\r\n");
}

TEST_F(CsvRunTest, ARowWithTooFewFieldsFailsWithItsLineAndLeavesNoOutput) {
  PutFile(folder / "out.csv", "older output");
  const std::string message = Run(
      "primarySite,histologyIcdO2,behaviorIcdO2,note\n"
      "C500,8000,3,\"two\nlines\"\n"
      "C500,8000,3\n",
      Options());
  EXPECT_NE(message.find("line 4: the row has 3 fields where the header has 4"), std::string::npos) << message;
  EXPECT_EQ(GetFile(folder / "out.csv"), "older output");
  EXPECT_FALSE(std::filesystem::exists(folder / "report.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);  // no temporary file left
}

// Changes the input while the run reads it, or asks the run to stop.
class MeddlingObserver : public RunObserver {
 public:
  MeddlingObserver(std::string input, bool stop) : input_(std::move(input)), stop_(stop) {}
  void Progress(std::uint64_t, std::uint64_t) override {}
  void Finished(const RunCounts&) override { finished = true; }
  void RecordsRead(std::int64_t records, std::uint64_t, std::uint64_t) override { recordsSeen = records; }
  bool StopRequested() override {
    if (!stop_) PutFile(input_, "replaced\n");
    return stop_;
  }
  bool finished = false;
  std::int64_t recordsSeen = 0;

 private:
  std::string input_;
  bool stop_;
};

TEST_F(CsvRunTest, AStoppedRunOrAnInputChangedWhileReadLeavesNoOutput) {
  std::string input = "primarySite,histologyIcdO2,behaviorIcdO2\n";
  for (int i = 0; i < 3000; ++i) input += "C500,8000,3\n";
  for (bool stop : {true, false}) {
    PutFile(folder / "in.csv", input);
    PutFile(folder / "out.csv", "older output");
    MeddlingObserver observer(folder / "in.csv", stop);
    try {
      ConvertCsv(Options(), {}, &observer);
      ADD_FAILURE() << "the run succeeded";
    } catch (RunStopped& stopped) {
      EXPECT_TRUE(stop);
      EXPECT_EQ(stopped.RecordsHandled(), 1024);
      EXPECT_EQ(observer.recordsSeen, 1024);
    } catch (ICDException& error) {
      EXPECT_FALSE(stop);
      EXPECT_NE(std::string(error.GetMessage()).find("changed while it was read"), std::string::npos);
    }
    EXPECT_FALSE(observer.finished);
    EXPECT_EQ(GetFile(folder / "out.csv"), "older output");
    EXPECT_FALSE(std::filesystem::exists(folder / "report.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
  }
}

class ListingSink : public ReviewSink {
 public:
  void Begin(const char*, int) override { listed.push_back("begun"); }
  void Add(const ReviewRecord& record) override {
    listed.push_back(std::to_string(record.number) + " " + std::string(record.identity.first) + "/" +
                     std::string(record.identity.second) + " " + record.codes->flags);
  }
  std::vector<std::string> listed;
};

TEST_F(CsvRunTest, ReviewListNamesRecordsByTheirIdentificationColumns) {
  CsvRunOptions options = Options();
  options.columns.secondId = "Tumor";
  ListingSink sink;
  ASSERT_EQ(Run("patientIdNumber,Tumor,primarySite,histologyIcdO2,behaviorIcdO2\n"
                "P1,01,C500,8000,3\n"
                "\"P,2\",02,C500,8120,0\n",
                options, &sink),
            "");
  EXPECT_EQ(sink.listed, (std::vector<std::string>{"begun", "2 P,2/02 1000"}));
}

TEST_F(CsvRunTest, RefusesUnsoundRunsBeforeWritingAnything) {
  const std::string header = "primarySite,histologyIcdO2\nC500,8000\n";
  struct Case {
    const char* name;
    std::string input;
    std::function<void(CsvRunOptions&)> change;
    const char* says;
  };
  const Case cases[] = {
      {"output is the input", header, [&](CsvRunOptions& o) { o.output = folder / "sub/../in.csv"; }, "is the Input File"},
      {"report is the output", header, [&](CsvRunOptions& o) { o.report = folder / "./out.csv"; }, "is also the Report File"},
      {"no such input", header, [&](CsvRunOptions& o) { o.input = folder / "none.csv"; }, "cannot be opened"},
      {"no such folder", header, [&](CsvRunOptions& o) { o.output = folder / "none/out.csv"; }, "the folder does not exist"},
      {"report is a folder", header, [&](CsvRunOptions& o) { o.report = folder / "sub"; }, "is not a plain file"},
      {"empty input", "", [](CsvRunOptions&) {}, "the file is empty"},
      {"separator unknown", "primarySite histologyIcdO2\n", [](CsvRunOptions&) {}, "separator cannot be told"},
      {"missing column", "site,histologyIcdO2\n", [](CsvRunOptions&) {}, "no column \"primarySite\""},
      {"lines ending in CR alone", "primarySite,histologyIcdO2\rC500,8000\r", [](CsvRunOptions&) {},
       "line 1: the header row holds a carriage return"},
      {"flags written over the IDs", "patientIdNumber,primarySite,histologyIcdO2\n1,C500,8000\n",
       [](CsvRunOptions& o) { o.columns.flags = "patientIdNumber"; },
       "the conversion flags would be written over the column \"patientIdNumber\", which the run reads as the "
       "record identification"},
  };
  std::filesystem::create_directory(folder / "sub");
  for (const Case& c : cases) {
    CsvRunOptions options = Options();
    c.change(options);
    const std::string message = Run(c.input, options);
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.csv")) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder / "report.txt")) << c.name;
    EXPECT_EQ(GetFile(folder / "in.csv"), c.input) << c.name;
  }
}

// The review list shows each code exactly as it stands in the record, and
// its reason says what is wrong with that value: never "is blank" for a value
// that is not, never a code the engine was given in its stead.
TEST_F(CsvRunTest, ReviewListShowsTheCodesAsTheyStand) {
  struct Case {
    const char* site;
    const char* histology;
    const char* behavior;
    const char* row;  // the review row after the record number and IDs, up to the flags
    const char* reason;
  } const cases[] = {
      {"C50", "8140.0", "03", "C50,8140.0,03,9999,9", "site C50 is not an ICD-O-2 site code; histology 8140.0 is not "
       "an ICD-O-2 histology code; behavior 03 is not an ICD-O-2 behavior code; not converted"},
      {"C50.9", "8120", "0", "C50.9,8120,0,8120,1", "hand review 1: confirm the proposed ICD-O-3 code"},
      {" C509 ", "8140", "", " C509 ,8140,,9999,9", "behavior is blank; not converted"},
      {"C509", "8140/3", "2", "C509,8140/3,2,9999,9",
       "behavior 2 and histology 8140/3 give different behaviors; not converted"},
      {"C509", "8140/7", "", "C509,8140/7,7,9999,9", "behavior 7 is not an ICD-O-2 behavior code; not converted"},
      {"D500", "8140", "3", "D500,8140,3,9999,9", "site D500 is not an ICD-O-2 site code; not converted"},
  };
  const std::string header = "Case,primarySite,histologyIcdO2,behaviorIcdO2\n";
  std::string input = header;
  for (const Case& c : cases) input += "k," + std::string(c.site) + "," + c.histology + "," + c.behavior + "\n";
  const std::string list = folder / "review.csv";
  review::ReviewFileWriter review(list, "Case", "none");
  CsvRunOptions options = Options();
  options.columns.firstId = "Case";
  PutFile(folder / "in.csv", input);
  ConvertCsv(options, ReviewTarget{&review, list.c_str()});
  std::istringstream rows(GetFile(folder / "review.csv"));
  std::string row;
  std::getline(rows, row);
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(rows, row)) << c.site;
    const std::size_t codes = row.find(",k,,") + 4;
    EXPECT_EQ(row.substr(codes, std::strlen(c.row)), c.row) << row;
    EXPECT_EQ(row.substr(row.rfind(',') + 1), std::string(c.reason) + "\r") << row;
  }
}

// Input beyond a limit of platform/InputLimits.h is refused with the limit
// named and its line, and memory stays within a small multiple of the limit:
// every input here holds many times its bound (packed, so the test files
// stay small).
TEST_F(CsvRunTest, RefusesInputBeyondEachLimitInBoundedMemory) {
  constexpr std::size_t kSlack = 3 << 20;  // the run's own blocks (input, output, gzip)
  const std::string header = "primarySite,histologyIcdO2,behaviorIcdO2\n";
  struct Case {
    const char* what;
    std::vector<Repeated> pieces;
    const char* message;
    std::size_t bound;
  } const cases[] = {
      {"a long header", {{"primarySite,histologyIcdO2"}, {",a" + std::string(2046, 'n'), 7 << 10}, {"\n"}},
       "line 1: the header row is longer than 1 MB, the longest this program reads", 2 * limits::kLongestCsvHeader},
      {"a header of commas", {{"primarySite,histologyIcdO2"}, {",", 15000000}, {"\n"}},
       "line 1: the header row has more than 10000 fields, the most this program reads",
       limits::kMostCsvFields * sizeof(CsvField)},
      {"a row of commas", {{header + "C500,8000,3\nC500,8000"}, {",", 15000000}, {"\n"}},
       "line 3: the row has more than 10000 fields, the most this program reads",
       limits::kMostCsvFields * sizeof(CsvField)},
      {"a quote never closed", {{header + "C500,8000,3\nC500,\""}, {"8000,3\n", 4 << 20}},
       "line 3: a row is longer than 4 MB, the longest this program reads", 2 * limits::kLongestCsvRow},
  };
  for (const Case& c : cases) {
    PutGzipFile(folder / "in.csv.gz", c.pieces);
    CsvRunOptions options = Options();
    options.input = folder / "in.csv.gz";
    heap_peak::Reset();
    try {
      ConvertCsv(options);
      ADD_FAILURE() << c.what << ": not refused";
    } catch (ICDException& error) {
      EXPECT_THAT(error.GetMessage(), ::testing::HasSubstr(c.message)) << c.what;
    }
    EXPECT_LT(heap_peak::Peak(), c.bound + kSlack) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.csv")) << c.what;
  }
}

}  // namespace
