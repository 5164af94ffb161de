// The library entry: what every front end gets from a request, and one
// record's codes through the same core as a file's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "library/IcdConvert.h"

namespace {

using ::testing::HasSubstr;

const std::string kFixtures = ICD_CSV_FIXTURES;

struct Codes {
  const char* site;
  const char* histology;
  const char* behavior;
  const char* icdO3;  // the record's ICD-O-3 histology before
};

// Codes of every kind a person or another program writes: valid, each kind
// of invalid, the written forms with a point and a slash, blanks around them,
// and records with no ICD-O-2 code (empty, blank, missing-value markers).
const Codes kCases[] = {
    {"C500", "8120", "0", ""},   {"C509", "8140", "3", ""},   {"C50.9", "8140/3", "", ""},
    {"c619", "8000", "3", ""},   {"D500", "8000", "3", ""},   {"C500", "7999", "3", ""},
    {"C500", "8140", "4", ""},   {"C500", "8140/3", "2", ""}, {" C500 ", " 8120 ", " 0 ", ""},
    {"C500", "", "", "8500"},    {"C500", "  ", " ", "8500"}, {"C500", "NA", "NA", "8500"},
    {"C500", "NULL", "\\N", "8500"}, {"C500", ".", "NaN", "8500"}, {"C500", "null", "", "8500"},
    {"C500", "8120", "", ""},    {"C500", "", "3", ""},       {"C500", "8120", "0", "8500"},
    {"", "", "", ""},            {"C500", "81200", "0", ""},  {"C340", "9590", "3", "NA"},
};

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line);
  for (std::string cell; std::getline(stream, cell, ',');) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

// One record's codes give what a run of delimited text writes for the same
// row: the same reading of the values, the same rule for records with no
// ICD-O-2 code, the same answers; with and without only-if-blank.
TEST(RecordConverter, GivesWhatARunOfDelimitedTextWrites) {
  for (const bool onlyIfBlank : {false, true}) {
    SCOPED_TRACE(onlyIfBlank ? "only if blank" : "every record");
    TempFolder folder;
    std::string input = "primarySite,histologyIcdO2,behaviorIcdO2,histologicTypeIcdO3,behaviorCodeIcdO3,flags\n";
    for (const Codes& c : kCases)
      input += std::string(c.site) + "," + c.histology + "," + c.behavior + "," + c.icdO3 + ",,\n";
    PutFile(folder / "in.csv", input);
    icd::Request request;
    request.input = folder / "in.csv", request.output = folder / "out.csv", request.report = folder / "report.txt";
    request.flagsField = "flags";
    request.onlyIfBlank = onlyIfBlank;
    const icd::Result result = icd::Convert(request);
    ASSERT_EQ(result.status, icd::Status::kCompleted) << result.message;
    std::stringstream output(GetFile(folder / "out.csv"));
    std::string line;
    std::getline(output, line);  // the header
    icd::RecordConverter converter;
    for (const Codes& c : kCases) {
      SCOPED_TRACE(std::string(c.site) + "|" + c.histology + "|" + c.behavior + "|" + c.icdO3);
      ASSERT_TRUE(std::getline(output, line));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::vector<std::string> cells = Cells(line);
      ASSERT_EQ(cells.size(), 6u) << line;
      const icd::CodesAnswer answer = converter.Convert(c.site, c.histology, c.behavior, c.icdO3, onlyIfBlank);
      if (answer.handling == icd::Handling::kRecoded) {
        EXPECT_EQ(cells[3], answer.histology);
        EXPECT_EQ(cells[4], answer.behavior);
        EXPECT_EQ(cells[5], answer.flags);
      } else {
        EXPECT_EQ(cells[3], c.icdO3);  // kept as it was
        EXPECT_EQ(cells[5], "");
      }
    }
  }
}

TEST(RecordConverter, TellsHowEachRecordWent) {
  icd::RecordConverter converter;
  const icd::CodesAnswer recoded = converter.Convert("C50.9", "8140/3", "");
  EXPECT_EQ(recoded.handling, icd::Handling::kRecoded);
  EXPECT_STREQ(recoded.histology, "8140");
  EXPECT_STREQ(recoded.behavior, "3");
  EXPECT_STREQ(recoded.flags, "0000");
  EXPECT_EQ(converter.Convert("C500", "NA", "NA", "8500").handling, icd::Handling::kNoIcdO2);
  EXPECT_EQ(converter.Convert("C500", "8120", "0", "8500", true).handling, icd::Handling::kKeptIcdO3);
  EXPECT_EQ(converter.Convert("C500", "8120", "0", "NA", true).handling, icd::Handling::kRecoded);
  const icd::CodesAnswer invalid = converter.Convert("D500", "8000", "3");
  EXPECT_STREQ(invalid.histology, "9999");
  EXPECT_STREQ(invalid.flags, "0100");
}

// R's write.csv writes NA for a missing value: such rows are modern records,
// passed through byte for byte and never listed for review; the others are
// converted.
TEST(Convert, RowsThatRExportedWithoutIcdO2CodesPassUntouched) {
  TempFolder folder;
  icd::Request request;
  request.input = kFixtures + "/r-write-csv.csv";
  request.output = folder / "out.csv", request.report = folder / "report.txt", request.review = folder / "r.csv";
  request.idField = "patientIdNumber";
  const icd::Result result = icd::Convert(request);
  ASSERT_EQ(result.status, icd::Status::kCompleted) << result.message;
  EXPECT_EQ(result.format, "csv");
  EXPECT_EQ(result.counts.read, 6);
  EXPECT_EQ(result.counts.withoutIcdO2, 3);
  std::stringstream in(GetFile(request.input)), out(GetFile(request.output));
  std::string before, after;
  std::getline(in, before), std::getline(out, after);
  EXPECT_EQ(after, before);
  for (int row = 1; row <= 6; ++row) {
    std::getline(in, before), std::getline(out, after);
    if (row <= 3)
      EXPECT_EQ(after, before);
    else
      EXPECT_NE(after, before);
  }
  EXPECT_THAT(GetFile(folder / "r.csv"), ::testing::Not(HasSubstr("00000001")));
}

// What a failure is about, for a front end that tells them apart, and the
// messages in the front end's own spelling of the options.
TEST(Convert, TellsSettingsFromFiles) {
  TempFolder folder;
  PutFile(folder / "in.txt", "C50081200           \r\n");
  icd::Request request;
  request.input = folder / "in.txt", request.output = folder / "out.txt", request.report = folder / "report.txt";
  request.inLength = "20", request.outLength = "20";
  request.siteCol = "1", request.histCol = "5", request.behCol = "9", request.icd3HistCol = "10";
  request.icd3BehCol = "30";  // beyond the record
  icd::Result result = icd::Convert(request);
  EXPECT_EQ(result.status, icd::Status::kFailed);
  EXPECT_EQ(result.failure, icd::Failure::kSettings);
  EXPECT_EQ(result.callPath, "Wrapper() of Cwrapper");

  request.icd3BehCol = "14";
  request.output = folder / "missing/out.txt";
  result = icd::Convert(request);
  EXPECT_EQ(result.failure, icd::Failure::kFiles);
  EXPECT_THAT(result.message, HasSubstr("cannot be created: the folder does not exist"));

  const icd::OptionSpelling python{"", '_', "=True", "='", "'"};
  const std::vector<icd::Option> options = {{"input", folder / "in.txt"}, {"in_length", "2O"}};
  result = icd::ConvertOptions(options, nullptr, python);
  EXPECT_EQ(result.status, icd::Status::kBadUsage);
  EXPECT_EQ(result.message, "in_length needs a whole number written in digits, not '2O'");
}

// A run, a dry run and a preview through the one entry: the report and the
// notices of a run, the warnings of a dry run, the rows of a preview.
TEST(Convert, RunsDryRunsAndPreviewsTheSameRequest) {
  TempFolder folder;
  PutFile(folder / "in.txt", "C500           8500 \r\nC50080003           \r\n");
  icd::Request request;
  request.input = folder / "in.txt", request.output = folder / "out.txt", request.report = folder / "report.txt";
  request.inLength = "20", request.outLength = "20";
  request.siteCol = "1", request.histCol = "5", request.behCol = "9", request.icd3HistCol = "16";
  request.icd3BehCol = "20";
  for (const icd::Purpose purpose : {icd::Purpose::kPreview, icd::Purpose::kDryRun, icd::Purpose::kRun}) {
    request.purpose = purpose;
    const icd::Result result = icd::Convert(request);
    EXPECT_EQ(result.status, icd::Status::kCompleted) << result.message;
    EXPECT_EQ(std::filesystem::exists(folder / "out.txt"), purpose == icd::Purpose::kRun);
    if (purpose == icd::Purpose::kPreview) {
      EXPECT_EQ(result.preview.rows.size(), 2u);
      EXPECT_TRUE(result.report.empty());
    } else {
      EXPECT_EQ(result.counts.read, 2);
      EXPECT_THAT(result.report, HasSubstr("Records read from input file:"));
      // The record whose blank ICD-O-2 codes replace its ICD-O-3 code is told of.
      EXPECT_THAT(result.notices, ::testing::Contains(HasSubstr("--only-if-blank")));
    }
  }
  std::string report = GetFile(folder / "report.txt");
  std::erase(report, '\r');
  EXPECT_EQ(report, icd::Convert(request).report);
}

}  // namespace
