// The pieces of the delimited-text format: telling the separator, reading
// code forms, choosing columns by name and writing a changed row.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "formats/csv/CodeForms.h"
#include "formats/csv/CsvColumns.h"
#include "formats/csv/CsvDetect.h"
#include "formats/csv/CsvError.h"
#include "formats/csv/CsvRowWriter.h"
#include "formats/csv/CsvScanner.h"
#include "formats/csv/CsvSeparator.h"

namespace {

TEST(CsvSeparator, IsTheMostFrequentOfCommaSemicolonAndTabOutsideQuotesInTheFirstLine) {
  struct Case {
    std::string header;
    std::optional<char> separator;
  };
  const Case cases[] = {
      {"a,b,c\n", ','},
      {"a;b;c\r\n", ';'},
      {"a\tb\tc", '\t'},
      {"\"x,y,z\";b;c\n1,2,3,4,5\n", ';'},  // commas inside quotes and on later lines do not count
      {"name, first;site;hist\n", ';'},
      {"a,b;c\n", std::nullopt},  // two equally often: no guess
      {"single\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectSeparator(c.header), c.separator) << c.header;

  EXPECT_EQ(SeparatorFromName("Semicolon"), ';');
  EXPECT_EQ(SeparatorFromName("\t"), '\t');
  EXPECT_EQ(SeparatorFromName("tab"), '\t');
  EXPECT_EQ(SeparatorFromName("|"), std::nullopt);
}

// The command line takes an input for delimited text by itself only when its
// first line is a row of names; a fixed-width record is never taken for one.
TEST(CsvDetect, KnowsAHeaderRowOfNames) {
  struct Case {
    std::string start;
    bool header;
  };
  const Case cases[] = {
      {"primarySite,histologyIcdO2,behaviorIcdO2\n1,2,3\n", true},
      {"Case;Site;\"Morphology; ICD-O-2\"\r\n", true},
      {"id\tsite\thist", true},
      {"0000000001C500      8000 3   SMITH, JOHN          19990101\n", false},
      {"1,2,3\n", false},
      {"site,,hist\n", true},  // an empty cell between names
      {"\"\",site,hist\n", true},  // R titles its row names ""
      {"site,,\n", false},  // one name only
      {"site\n", false},
      {"<?xml version=\"1.0\"?>\n<NaaccrData>", false},
      {"site,\"hist\nology\"\n", false},
      {"site,\"" + std::string(100, 'h') + "\"\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsWithCsvHeader(c.start), c.header) << c.start;
}

struct FormCase {
  const char* site;
  const char* histology;
  const char* behavior;
  const char* readSite;
  const char* readHistology;
  const char* readBehavior;
};

// Only forms that read one way are read; anything else reaches the engine as
// an empty (invalid) text.
TEST(CodeForms, ReadsOnlyUnambiguousForms) {
  const FormCase cases[] = {
      {"C509", "8140", "3", "C509", "8140", "3"},
      {"C50.9", "8140/3", "", "C509", "8140", "3"},
      {" c50.9 ", " 8140/3 ", "3", "c509", "8140", "3"},  // blanks around; both behaviors agree
      {"C50.9", "8140/3", "2", "C509", "8140", ""},          // behaviors disagree: invalid
      {"C509", "8140", "", "C509", "8140", ""},              // no behavior anywhere: invalid
      {"C50", "814", "33", "", "", ""},                      // too short, too long: invalid
      {"C5.09", "81400", "3", "", "", "3"},
      {"C50.", "8140/", "3", "C50.", "", "3"},
      {"C50.9.", "8140//3", "3", "", "", "3"},
      {"C50.91", "08140", "3", "", "", "3"},
      {"X999", "80a0", "4", "X999", "80a0", "4"},  // four characters / one: the engine judges them
  };
  for (const FormCase& c : cases) {
    RecordCodes codes;
    ReadCodes(c.site, c.histology, c.behavior, codes);
    EXPECT_STREQ(codes.site, c.readSite) << c.site;
    EXPECT_STREQ(codes.histology, c.readHistology) << c.histology;
    EXPECT_STREQ(codes.behavior, c.readBehavior) << c.histology << " + " << c.behavior;
  }
}

// The current ICD-O-3 histology feeds the only-if-blank rule: a histology
// form gives its code, anything else four blanks when blank by the rule.
TEST(CodeForms, CurrentHistologyKeepsTheBlankRule) {
  struct Case {
    const char* value;
    const char* current;
  };
  const Case cases[] = {
      {"", "    "},       {"   ", "    "},     {"8140", "8140"},  {"9999/9", "9999"}, {" 0 ", "0000"},
      {"abc", "    "},    {"0", "0000"},       {"123456", "0000"}, {"abcde", "    "}, {"0000", "0000"},
  };
  std::string scratch;
  for (const Case& c : cases) {
    RecordCodes codes;
    ReadCurrentHistology(c.value, codes, scratch);
    EXPECT_STREQ(codes.newHistology, c.current) << "[" << c.value << "]";
    EXPECT_EQ(IsBlankField(codes.newHistology), std::string(c.current) == "    ") << c.value;
  }
}

std::vector<std::string> Header(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

TEST(CsvColumns, NaaccrNamesServeWhenNoNamesAreGiven) {
  const CsvColumnPlan plan = PlanCsvColumns(
      Header({"patientIdNumber", " PRIMARYSITE ", "histologyIcdO2", "behaviorIcdO2", "icdO3ConversionFlag"}), {});
  EXPECT_EQ(plan.firstId, 0u);
  EXPECT_EQ(plan.secondId, CsvColumnPlan::kNone);
  EXPECT_EQ(plan.site, 1u);
  EXPECT_EQ(plan.histology, 2u);
  EXPECT_EQ(plan.behavior, 3u);
  EXPECT_EQ(plan.conversion, 4u);
  EXPECT_EQ(plan.newHistology, 5u);  // appended, under their NAACCR names
  EXPECT_EQ(plan.newBehavior, 6u);
  EXPECT_EQ(plan.flags, CsvColumnPlan::kNone);
  EXPECT_EQ(plan.appended, Header({"histologicTypeIcdO3", "behaviorCodeIcdO3"}));
  EXPECT_EQ(PlanCsvColumns(Header({"primarySite", "histologyIcdO2", "icdO3ConversionFlag"}), {}, false).conversion,
            CsvColumnPlan::kNone);
}

TEST(CsvColumns, GivenNamesMatchWithoutCaseAndBlanksAndMissingWrittenOnesAreAppended) {
  CsvColumnNames names;
  names.site = " site ";
  names.histology = "Morph";
  names.newHistology = "morph3";
  names.newBehavior = "MORPH3";  // the same column: written as "8140/3"
  names.flags = "Flags";
  names.firstId = "case";
  const CsvColumnPlan plan = PlanCsvColumns(Header({"Case", "SITE", "morph", "Morph3"}), names);
  EXPECT_EQ(plan.site, 1u);
  EXPECT_EQ(plan.histology, 2u);
  EXPECT_EQ(plan.behavior, CsvColumnPlan::kNone);  // behaviorIcdO2 is not there: carried by the histology
  EXPECT_EQ(plan.newHistology, 3u);
  EXPECT_TRUE(plan.Combined());
  EXPECT_EQ(plan.flags, 4u);
  EXPECT_EQ(plan.appended, Header({"Flags"}));
}

TEST(CsvColumns, RefusesWhatCannotBeMeant) {
  struct Case {
    std::vector<std::string> header;
    CsvColumnNames names;
    const char* says;
  };
  const auto names = [](std::string site, std::string histology, std::string behavior = "",
                        std::string newHistology = "", std::string flags = "", std::string conversion = "",
                        std::string secondId = "") {
    CsvColumnNames n;
    n.site = site;
    n.histology = histology;
    n.behavior = behavior;
    n.newHistology = newHistology;
    n.flags = flags;
    n.conversion = conversion;
    n.secondId = secondId;
    return n;
  };
  const Case cases[] = {
      // A missing column is told with the header's names, the first 40 of a long one.
      {Header({"a", "b"}), {}, "no column is named for the ICD-O-2 site, and the header has no column \"primarySite\"; "
       "the header's columns are \"a\" and \"b\""},
      {Header({"s", "h"}), names("s", "hist"), "the header has no column \"hist\" (the ICD-O-2 histology column); "
       "the header's columns are \"s\" and \"h\""},
      {Header({"s", " h ", "b"}), names("s", "hist"), "the header's columns are \"s\", \"h\" and \"b\""},
      {std::vector<std::string>(42, "x"), names("s", "h"), "\"x\", \"x\" and 2 more"},
      {Header({"s", "h", "S"}), names("s", "h"), "holds the column \"s\" twice"},
      {Header({"s", "h"}), names("s", "s"), "ICD-O-2 site and the ICD-O-2 histology would be the same column"},
      {Header({"s", "h", "x"}), names("s", "h", "", "x", "x"), "would be the same column \"x\""},
      {Header({"s", "h"}), names("s", "h", "", "", "behaviorCodeIcdO3"), "would be the same column"},
      // A written column the run reads would lose what it holds.
      {Header({"s", "h", "patientIdNumber"}), names("s", "h", "", "", "patientIdNumber"),
       "the conversion flags would be written over the column \"patientIdNumber\", which the run reads as the "
       "record identification"},
      {Header({"s", "h", "b"}), names("s", "h", "b", "h"),
       "the ICD-O-3 histology would be written over the column \"h\", which the run reads as the ICD-O-2 histology"},
      {Header({"s", "h", "behaviorCodeIcdO3"}), names("s", "h", "behaviorCodeIcdO3"),
       "the ICD-O-3 behavior would be written over the column \"behaviorCodeIcdO3\", which the run reads as the "
       "ICD-O-2 behavior"},
      {Header({"s", "h"}), names("s", "h", "", "", "", "S"),
       "the converted mark would be written over the column \"s\", which the run reads as the ICD-O-2 site"},
      {Header({"s", "h", "t"}), names("s", "h", "", "", "T", "", "t"),
       "the conversion flags would be written over the column \"t\", which the run reads as the second record "
       "identification"},
  };
  for (const Case& c : cases) {
    try {
      PlanCsvColumns(c.header, c.names);
      ADD_FAILURE() << c.says;
    } catch (const CsvError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

struct StringSink {
  std::string bytes;
  void Write(const char* data, std::size_t count) { bytes.append(data, count); }
};

// A sink that also lets a row be put together in place, as the output's
// sink does: each reservation is a buffer of exactly the size asked for (so
// the sanitizer sees a row written past it), and the row must end within it.
struct ReservingSink : StringSink {
  static constexpr std::size_t kBlockSize = 1 << 10;
  std::unique_ptr<char[]> reserved;
  std::size_t reservedSize = 0;
  char* Reserve(std::size_t count) {
    reserved = std::make_unique<char[]>(count);
    reservedSize = count;
    return reserved.get();
  }
  void Commit(const char* end) {
    const std::size_t used = static_cast<std::size_t>(end - reserved.get());
    EXPECT_LE(used, reservedSize);
    bytes.append(reserved.get(), std::min(used, reservedSize));
  }
};

// The row rewritten piece by piece and put together in place; both ways must agree.
std::string Rewrite(const std::string& input, std::vector<CsvFieldChange> changes, std::size_t appended,
                    CsvStyle style = {}) {
  CsvRow row;
  std::size_t errorOffset = 0;
  EXPECT_EQ(ScanCsvRow(input.data(), input.data() + input.size(), true, style.separator, row, errorOffset),
            CsvScan::kRow);
  StringSink sink;
  WriteCsvRow(sink, row, changes.data(), changes.size(), appended, style);
  ReservingSink inPlace;
  WriteCsvRow(inPlace, row, changes.data(), changes.size(), appended, style);
  EXPECT_EQ(inPlace.bytes, sink.bytes) << input;
  return sink.bytes;
}

TEST(CsvRowWriter, ChangesOnlyTheChosenFieldsInTheFilesStyle) {
  // Untouched fields keep their bytes, quotes and all; a quoted field stays quoted.
  EXPECT_EQ(Rewrite("\"a,1\", b ,\"8000\",x\r\n", {{2, "8140"}}, 0), "\"a,1\", b ,\"8140\",x\r\n");
  EXPECT_EQ(Rewrite("a,,c\n", {{1, "8140"}, {2, "3"}}, 0), "a,8140,3\n");
  // A value that needs quotes gets them; appended fields come before the line end.
  EXPECT_EQ(Rewrite("a;b\n", {{1, "x;\"y\""}, {3, "1"}}, 2, {';', false}), "a;\"x;\"\"y\"\"\";;1\n");
  // A file that quotes everything has its appended fields quoted too; a last row without line end stays so.
  EXPECT_EQ(Rewrite("\"a\",\"b\"", {{2, "8140"}}, 2, {',', true}), "\"a\",\"b\",\"8140\",\"\"");
  // Tab-separated, nothing changed: the row as it was, plus empty appended fields.
  EXPECT_EQ(Rewrite("a\t\"b\"\"\"\n", {}, 1, {'\t', false}), "a\t\"b\"\"\"\t\n");
  // A file that quotes everything, a row passed through: each empty appended field takes three bytes.
  EXPECT_EQ(Rewrite("\"a\"\r\n", {}, 3, {',', true}), "\"a\",\"\",\"\",\"\"\r\n");
  // Values that are all quotes: each byte doubled, in quotes.
  EXPECT_EQ(Rewrite("\"\",x", {{0, "\"\""}, {2, "\""}}, 1), "\"\"\"\"\"\",x,\"\"\"\"");
}

}  // namespace
