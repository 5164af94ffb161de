// The review file of a fixed-width run: its rows byte for byte, the quoting of
// identification fields, its refusals (before any file is touched), and a
// failing write that is never reported as success.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "engine/ICDException.h"
#include "review/CsvField.h"
#include "formats/RecordFormats.h"
#include "review/ReviewReason.h"
#include "review/ReviewFileWriter.h"

namespace {

using ::testing::HasSubstr;

const std::string kHeader =
    "Record,ID,ID2,Site,ICD-O-2 Histology,ICD-O-2 Behavior,ICD-O-3 Histology,ICD-O-3 Behavior,Hand Review,"
    "Invalid Site,Invalid Histology,Invalid Behavior,Reason\r\n";

// 30-character records: codes at 1-9, ICD-O-3 histology at 10, behavior at 14,
// flags at 15, mark at 19, ID at 21 (8 characters), ID2 at 29 (2).
class ReviewRun : public ::testing::Test {
 protected:
  ReviewRun() {
    input = folder / "in.txt";
    output = folder / "out.txt";
    report = folder / "report.txt";
    review.review = folder / "review.csv";
    review.idCol = "21";
    review.idLength = "8";
    review.id2Col = "29";
    review.id2Length = "2";
  }

  // Runs through the table of record formats, as the window and the command line do.
  std::int64_t Run(bool onlyIfBlank = false, const char* inLength = "30") {
    ConversionRequest request = review;
    request.input = input;
    request.output = output;
    request.report = report;
    request.inLength = inLength;
    request.outLength = "30";
    request.siteCol = "1", request.histCol = "5", request.behCol = "9";
    request.icd3HistCol = "10", request.icd3BehCol = "14", request.conversionCol = "19", request.flagsCol = "15";
    request.onlyIfBlank = onlyIfBlank;
    return FindRecordFormat("fixed-width")->run(request, {}, nullptr).listed;
  }

  ICDException RunExpectingError() {
    try {
      Run();
    } catch (ICDException& error) {
      return error;
    }
    ADD_FAILURE() << "the run was not refused";
    return {};
  }

  TempFolder folder;
  std::string input, output, report;
  ConversionRequest review;  // the review file and its ID columns
};

std::string Fixture(const char* name) { return GetFile(std::string(ICD_TEST_FIXTURES) + "/" + name); }

// One record of each reason, a record without flags and a record passed
// through by the only-if-blank rule (which the list leaves out).
TEST_F(ReviewRun, ListsEachReasonAsTheFixtureSays) {
  PutFile(input, Fixture("reasons-in.txt"));
  EXPECT_EQ(Run(/*onlyIfBlank=*/true), 6);
  EXPECT_EQ(GetFile(review.review), Fixture("reasons-review.csv"));
  EXPECT_THAT(GetFile(report), HasSubstr("Records read from input file:                   8\r\n"));
}

TEST_F(ReviewRun, IdentificationStandsAsInTheRecordAndIsQuotedWhenItMustBe) {
  struct Case {
    std::string id, id2, fields;
  } cases[] = {
      {"00012345", "01", "00012345,01"},
      {"  12 45 ", "  ", "  12 45 ,  "},
      {"SMITH,JO", "01", "\"SMITH,JO\",01"},
      {"O\"NEIL  ", "\"\"", "\"O\"\"NEIL  \",\"\"\"\"\"\""},
      {"AB\nCD   ", "01", "\"AB\nCD   \",01"},  // a line feed is data inside a record
      {"M\xFCLLER  ", "01", "M\xC3\xBCLLER  ,01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PutFile(input, "C50081200           " + c.id + c.id2 + "\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(GetFile(review.review),
              kHeader + "1," + c.fields + ",C500,8120,0,8120,1,1,0,0,0,hand review 1: confirm the proposed ICD-O-3 code\r\n");
  }
}

// The reason's own words never need quoting; a value it names may.
TEST_F(ReviewRun, AReasonIsQuotedOnlyWhenAValueItNamesNeedsIt) {
  for (int flags = 0; flags < 32; ++flags) {
    RecordCodes codes;
    codes.flags[0] = "012"[flags % 3];
    for (int k = 1; k < 4; ++k) codes.flags[k] = (flags >> k) & 1 ? '1' : '0';
    std::string reason;
    review::AppendReason(reason, codes);
    EXPECT_TRUE(IsPlainCsvField(reason)) << reason;
  }
  PutFile(input, "C,0\"81200           0000000101\n");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(GetFile(review.review),
            kHeader + "1,00000001,01,\"C,0\"\"\",8120,0,9999,9,0,1,0,0,"
                      "\"site C,0\"\" is not an ICD-O-2 site code; not converted\"\r\n");
}

TEST_F(ReviewRun, WithoutIdColumnsTheIdentificationIsEmptyAndNothingListedGivesTheHeaderAlone) {
  review.idCol = review.id2Col = "0";
  PutFile(input, "C50080003           0000000101\nC50081200           0000000201\n");
  EXPECT_EQ(Run(), 1);
  EXPECT_THAT(GetFile(review.review), HasSubstr("\r\n2,,,C500,8120,0,"));
  PutFile(input, "C50080003           0000000101\n");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(GetFile(review.review), kHeader);
}

// Each refusal comes before any file changes: the input, an earlier output,
// report and review file keep their bytes, and a review file the run would
// have created is not left behind.
TEST_F(ReviewRun, RefusalsTouchNoFile) {
  const std::string record = "C50081200           0000000201\n";
  PutFile(input, record);
#ifdef _WIN32
  // Windows lets only privileged users make symbolic links; the hard link
  // stands for another name of the input there.
  const bool symlinks = false;
#else
  const bool symlinks = true;
  std::filesystem::create_symlink(input, folder / "link-to-in.txt");
#endif
  std::filesystem::create_hard_link(input, folder / "hard-link.csv");
  struct Case {
    const char* what;
    std::string reviewFile;
    std::function<void()> change;
    const char* message;
  } cases[] = {
      {"the input", input, nullptr, "is the Input File; the run would destroy its own input."},
      {"the input through a symbolic link", folder / "link-to-in.txt", nullptr, "is the Input File"},
      {"the input through a hard link", folder / "hard-link.csv", nullptr, "is the Input File"},
      {"the output by another spelling", folder.Path().string() + "/./out.txt", nullptr,
       "is also the Output File; the review list would overwrite it."},
      {"the report", report, nullptr, "is also the Report File"},
      {"a folder that does not exist", folder / "no/such/review.csv", nullptr,
       "cannot be created: the folder does not exist."},
      {"an ID beyond the input record", folder / "new-review.csv", [&] { review.idCol = "25"; },
       "ID Column (25) does not fit in the input record: its 8 characters need a Length of Input Record of at least 32, not 30."},
      {"an ID column without a length", folder / "new-review.csv", [&] { review.id2Length = "0"; },
       "ID2 Length must be at least 1 when ID2 Column is given"},
      {"a run refused for its own files", folder / "old-review.csv", [&] { output = input; },
       "Output File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!symlinks && c.reviewFile == folder / "link-to-in.txt") continue;
    PutFile(input, record);
    PutFile(output, "old output");
    PutFile(report, "old report");
    PutFile(folder / "old-review.csv", "old review");
    review = {};
    review.idCol = "21", review.idLength = "8", review.id2Col = "29", review.id2Length = "2";
    output = folder / "out.txt";
    review.review = c.reviewFile;
    if (c.change) c.change();
    const ICDException error = RunExpectingError();
    EXPECT_THAT(error.GetMessage(), HasSubstr(c.message));
    EXPECT_EQ(GetFile(input), record);
    EXPECT_EQ(GetFile(folder / "out.txt"), "old output");
    EXPECT_EQ(GetFile(report), "old report");
    EXPECT_EQ(GetFile(folder / "old-review.csv"), "old review");
    EXPECT_FALSE(std::filesystem::exists(folder / "new-review.csv"));
  }
}

TEST_F(ReviewRun, CallPathNamesWhereTheRefusalCameFrom) {
  PutFile(input, "C50081200           0000000201\n");
  review.review = input;
  EXPECT_STREQ(RunExpectingError().GetCallPath(), "Wrapper() of Cwrapper");
  review.review = folder / "review.csv";
  review.idCol = "29";
  EXPECT_STREQ(RunExpectingError().GetCallPath(), "Wrapper() of Cwrapper");
}

// A review file on a full disk: the run's own files are complete, the failure
// says how many rows are missing, and it is never taken for success.
TEST_F(ReviewRun, FailedWriteIsAnErrorThatCountsTheMissingRows) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  PutFile(input, "C50081200           0000000201\nC50080004           0000000301\n");
  review.review = "/dev/full";
  const ICDException error = RunExpectingError();
  EXPECT_THAT(error.GetMessage(),
              HasSubstr("2 of 2 records for review could not be written to the Review File \"/dev/full\""));
  EXPECT_STREQ(error.GetCallPath(), "End() of CReviewFile\r\nWrapper() of Cwrapper");
  EXPECT_THAT(GetFile(report), HasSubstr("Records written to converted file:              2\r\n"));
}

// What any record format does: a RecordRun hands its records to the writer,
// whose identification columns carry the titles the format gives them.
TEST(ReviewFileWriter, ListsWhatARecordRunHandsIt) {
  TempFolder folder;
  const std::string path = folder / "review.csv";
  review::ReviewFileWriter writer(path, "patientIdNumber", "tumorRecordNumber");
  writer.Begin(path.c_str());
  RecordRun run(false, &writer);
  RecordCodes codes;
  std::memcpy(codes.histology, "9960", 4);
  std::memcpy(codes.behavior, "1", 1);
  std::memcpy(codes.site, "C421", 4);
  run.Convert(codes, {"000123", "02"});
  std::memcpy(codes.behavior, "3", 1);
  run.Convert(codes, {"000124", "01"});  // 9960/3: nothing to review
  writer.End();
  EXPECT_EQ(writer.Listed(), 1);
  EXPECT_EQ(GetFile(path),
            "Record,patientIdNumber,tumorRecordNumber,Site,ICD-O-2 Histology,ICD-O-2 Behavior,ICD-O-3 Histology,"
            "ICD-O-3 Behavior,Hand Review,Invalid Site,Invalid Histology,Invalid Behavior,Reason\r\n"
            "1,000123,02,C421,9960,1,9960,3,1,0,0,0,hand review 1: confirm the proposed ICD-O-3 code\r\n");
}

// A format that gives its codes' texts gets them in its rows, each record
// its own: records with the same codes but other texts (two unreadable sites
// the engine sees alike, say) do not share a row's end.
TEST(ReviewFileWriter, ShowsEachRecordsOwnCodeTexts) {
  TempFolder folder;
  const std::string path = folder / "review.csv";
  review::ReviewFileWriter writer(path, "Case", "none");
  writer.Begin(path.c_str());
  RecordRun run(false, &writer);
  const RecordCodeTexts texts[] = {{"C50", "8140", "3"}, {"C5", "8140", "3"}, {"", "8140", "3"}, {"C509", "8140", "3"}};
  for (const RecordCodeTexts& given : texts) {
    RecordCodes codes;  // every site text but the last reads as no code
    std::memcpy(codes.site, given.site == "C509" ? "C509" : "\0\0\0\0", 5);
    std::memcpy(codes.histology, "8140", 4);
    codes.behavior[0] = '3';
    run.Convert(codes, {"k", ""}, &given);
  }
  writer.End();
  EXPECT_EQ(writer.Listed(), 3);
  const std::string rows = GetFile(path);
  EXPECT_THAT(rows, HasSubstr("\r\n1,k,,C50,8140,3,9999,9,0,1,0,0,site C50 is not an ICD-O-2 site code; not converted\r\n"
                              "2,k,,C5,8140,3,9999,9,0,1,0,0,site C5 is not an ICD-O-2 site code; not converted\r\n"
                              "3,k,,,8140,3,9999,9,0,1,0,0,site is blank; not converted\r\n"));
}

// A list limited to some rows (the window's own list, which must fit the
// review window) holds the first records and counts the rest.
TEST(ReviewFileWriter, ALimitedListHoldsTheFirstRowsAndCountsTheRest) {
  TempFolder folder;
  const std::string path = folder / "review.csv";
  review::ReviewFileWriter writer(path);
  writer.LimitRows(2);
  writer.Begin(path.c_str());
  RecordRun run(false, &writer);
  for (const char* id : {"a", "b", "c", "d", "e"}) {
    RecordCodes codes;
    std::memcpy(codes.site, "X999", 4);  // an invalid site: listed
    std::memcpy(codes.histology, "8140", 4);
    codes.behavior[0] = '3';
    run.Convert(codes, {id, ""});
  }
  writer.End();
  EXPECT_EQ(writer.Listed(), 2);
  EXPECT_EQ(writer.Needed(), 5);
  const std::string rows = GetFile(path);
  EXPECT_THAT(rows, HasSubstr("\r\n2,b,"));
  EXPECT_THAT(rows, ::testing::Not(HasSubstr("\r\n3,c,")));
}

}  // namespace
