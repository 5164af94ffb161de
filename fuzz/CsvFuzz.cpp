// Delimited text of arbitrary bytes, read by the CSV reader and converted by a
// whole CSV run; the separator (given or told from the header), the
// only-if-blank rule, the converted mark, a flags column and a combined
// ICD-O-3 column are drawn from the data.
//
// Checked on every input:
// - the quick scan of a row, from the input's start and after each of its
//   line feeds, takes the row exactly as the field-by-field scan reads it, or
//   declines it;
// - the reader gives the same rows (bytes, fields, lines) or the same error
//   whatever its block size, down to its smallest; its fields cover each
//   row's content, divided by single separators; a row ends in LF, CR LF or
//   nothing, or in CR alone when it is the last; read to its end (plain
//   data), its rows are the input's bytes after any byte-order mark;
// - a run completes or is refused with ICDException (anything else is a
//   fault); a refused run leaves the old output and report exactly as they
//   were, and no run leaves a temporary file behind;
// - a completed run keeps every byte the conversion does not write: the
//   output has the input's rows in order with their line ends, every field
//   outside the written columns exactly as read, and the header's appended
//   names; records read = written = the input's non-empty rows after the
//   header;
// - converting the output again with the only-if-blank rule (every record
//   then carries an ICD-O-3 histology) is accepted and gives the same bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFiles.h"
#include "engine/ICDException.h"
#include "formats/csv/CsvColumns.h"
#include "formats/csv/CsvError.h"
#include "formats/csv/CsvQuickScan.h"
#include "formats/csv/CsvReader.h"
#include "formats/csv/CsvRun.h"
#include "formats/csv/CsvScanner.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/csv/CsvText.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "CsvFuzz: %s\n", what);
  std::abort();
}

// A reader block larger than any input the fuzzer makes (-max_len), so that a
// whole input is one block.
constexpr std::size_t kWholeBlock = 1 << 16;
const char* const kOldOutput = "old output";
const char* const kOldReport = "old report";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One row as the reader gave it, kept after the reader moves on.
struct Row {
  std::string bytes;
  std::size_t contentSize = 0;
  std::int64_t line = 0, lineFeeds = 0;
  std::vector<std::pair<std::size_t, std::size_t>> spans;  // each field's begin and end
  std::vector<bool> quoted;
  bool operator==(const Row&) const = default;

  std::string_view Raw(std::size_t i) const { return std::string_view(bytes).substr(spans[i].first, spans[i].second - spans[i].first); }
  std::string_view LineEnd() const { return std::string_view(bytes).substr(contentSize); }
  bool Empty() const { return contentSize == 0; }
};

struct Reading {
  std::vector<Row> rows;
  std::string error;  // empty when the input was read to its end
  bool byteOrderMark = false;
  bool operator==(const Reading&) const = default;
};

// The reader's fields must cover the row's content: the first starts it, the
// last ends it, one separator between each two; a quoted one is in quotes.
void CheckFields(const CsvRow& row, char separator) {
  const std::string_view lineEnd = row.LineEnd();
  if (lineEnd != "" && lineEnd != "\n" && lineEnd != "\r\n" && lineEnd != "\r")
    Fail("a line end that is not LF, CR LF, CR or none");
  if (row.FieldCount() == 0 || row.Field(0).begin != 0 || row.Field(row.FieldCount() - 1).end != row.contentSize)
    Fail("the fields do not cover the row");
  for (std::size_t i = 0; i < row.FieldCount(); ++i) {
    const CsvField& f = row.Field(i);
    if (f.end < f.begin) Fail("a field ends before it begins");
    if (i > 0 && (f.begin != row.Field(i - 1).end + 1 || row.bytes[f.begin - 1] != separator))
      Fail("fields not divided by one separator");
    const std::string_view raw = row.Raw(i);
    if (f.quoted && (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')) Fail("a quoted field out of quotes");
  }
}

Reading ReadRows(const std::string& path, char separator, std::size_t blockSize) {
  Reading reading;
  CsvReader reader(blockSize);
  if (!reader.Open(path.c_str())) Fail("the reader cannot open a plain file");
  try {
    reading.byteOrderMark = reader.HasByteOrderMark();
    reader.SetSeparator(separator);
    CsvRow row;
    while (reader.Next(row)) {
      CheckFields(row, separator);
      Row kept{std::string(row.bytes, row.size), row.contentSize, row.line, row.lineFeeds, {}, {}};
      for (const CsvField& f : row.Fields()) {
        kept.spans.emplace_back(f.begin, f.end);
        kept.quoted.push_back(f.quoted);
      }
      reading.rows.push_back(std::move(kept));
    }
    for (std::size_t i = 0; i + 1 < reading.rows.size(); ++i)
      if (reading.rows[i].LineEnd() == "\r") Fail("a CR alone ends a row that is not the last");
  } catch (const CsvError& error) {
    reading.error = error.what();
  }
  return reading;
}

// The separator a run uses when none is given: the one its header shows in
// the reader's first block (none: the run refuses the input).
char SeparatorOf(const std::string& path) {
  CsvReader reader;
  if (!reader.Open(path.c_str())) Fail("the reader cannot open a plain file");
  try {
    return DetectSeparator(reader.Start()).value_or(',');
  } catch (const CsvError&) {
    return ',';
  }
}

bool SameRow(const CsvRow& a, const CsvRow& b) {
  if (a.FieldCount() != b.FieldCount() || a.contentSize != b.contentSize || a.size != b.size ||
      a.lineFeeds != b.lineFeeds)
    return false;
  for (std::size_t i = 0; i < a.FieldCount(); ++i)
    if (a.Field(i).begin != b.Field(i).begin || a.Field(i).end != b.Field(i).end || a.Field(i).quoted != b.Field(i).quoted)
      return false;
  return true;
}

void CheckQuickScan(const std::string& bytes, char separator) {
  const char* const end = bytes.data() + bytes.size();
  for (std::size_t start = 0; start < bytes.size();) {
    CsvRow quick, rules;
    quick.fieldSlots.resize(64);
    if (ScanCsvRowQuickly(bytes.data() + start, end, separator, quick, limits::kMostCsvFields)) {
      std::size_t errorOffset = 0;
      if (ScanCsvRowFieldByField(bytes.data() + start, end, true, separator, rules, errorOffset) != CsvScan::kRow ||
          !SameRow(quick, rules))
        Fail("the quick scan takes a row otherwise than the rules read it");
    }
    const std::size_t lineFeed = bytes.find('\n', start);
    if (lineFeed == std::string::npos) break;
    start = lineFeed + 1;
  }
}

void CheckReader(const std::string& path, const std::string& bytes, char separator, std::size_t smallBlock) {
  CheckQuickScan(bytes, separator);
  const Reading whole = ReadRows(path, separator, kWholeBlock);
  if (!(ReadRows(path, separator, smallBlock) == whole)) Fail("the rows depend on the reader's block size");
  const bool gzip = bytes.size() >= 2 && bytes[0] == '\x1f' && bytes[1] == '\x8b';
  if (!whole.error.empty() || gzip) return;
  std::string text = whole.byteOrderMark ? std::string(kByteOrderMark) : std::string();
  for (const Row& row : whole.rows) text += row.bytes;
  if (text != bytes) Fail("the rows are not the input's bytes");
}

struct Draw {
  CsvRunOptions options;
  std::size_t smallBlock = 16;
};

Draw DrawRun(FuzzedDataProvider& data) {
  Draw draw;
  CsvRunOptions& o = draw.options;
  static const char kSeparators[] = {',', ';', '\t'};
  const int separator = data.ConsumeIntegralInRange<int>(0, 5);  // mostly told from the header
  if (separator < 3) o.separator = kSeparators[separator];
  o.onlyIfBlank = data.ConsumeBool();
  o.conversionMark = data.ConsumeIntegralInRange<int>(0, 3) != 0;
  const int names = data.ConsumeIntegralInRange<int>(0, 7);
  if (names & 1) o.columns.flags = "flags";
  if (names & 2) o.columns.newBehavior = "histologicTypeIcdO3";  // the combined form "8140/3"
  if (names & 4) o.columns.conversion = "mark";
  draw.smallBlock = data.ConsumeIntegralInRange<std::size_t>(1, 96);
  return draw;
}

std::vector<std::string> HeaderNames(const Row& header) {
  std::vector<std::string> names;
  std::string scratch;
  for (std::size_t i = 0; i < header.spans.size(); ++i)
    names.emplace_back(FieldValue(header.Raw(i), header.quoted[i], scratch));
  return names;
}

bool Written(const CsvColumnPlan& plan, std::size_t column) {
  return column == plan.newHistology || column == plan.newBehavior || column == plan.flags ||
         column == plan.conversion;
}

// The output against the input, row by row; returns the records counted.
std::int64_t CompareRows(const Reading& in, const Reading& out, const CsvRunOptions& options) {
  if (!in.error.empty() || !out.error.empty()) Fail("a converted input or its output does not read back");
  if (in.rows.empty() || out.rows.size() != in.rows.size()) Fail("the output has other rows than the input");
  if (out.byteOrderMark != in.byteOrderMark) Fail("the byte-order mark was not kept");
  const CsvColumnPlan plan = PlanCsvColumns(HeaderNames(in.rows[0]), options.columns, options.conversionMark);
  const std::size_t appended = plan.appended.size();
  std::int64_t records = 0;
  std::string scratch;
  for (std::size_t r = 0; r < in.rows.size(); ++r) {
    const Row &a = in.rows[r], &b = out.rows[r];
    if (a.LineEnd() != b.LineEnd()) Fail("a line end changed");
    if (r > 0 && a.Empty()) {
      if (b.bytes != a.bytes) Fail("an empty line changed");
      continue;
    }
    if (b.spans.size() != a.spans.size() + appended) Fail("a row lost or gained fields");
    for (std::size_t c = 0; c < a.spans.size(); ++c)
      if ((r == 0 || !Written(plan, c)) && a.Raw(c) != b.Raw(c)) Fail("a field the run does not write changed");
    if (r == 0) {
      for (std::size_t i = 0; i < appended; ++i)
        if (FieldValue(b.Raw(a.spans.size() + i), b.quoted[a.spans.size() + i], scratch) != plan.appended[i])
          Fail("an appended column has another name");
    } else {
      ++records;
    }
  }
  return records;
}

// Runs the conversion; false when it is refused, which must leave the old
// output and report as they were.
bool Run(const CsvRunOptions& options, RunCounts& counts) {
  fuzzfiles::Put(options.output, kOldOutput);
  fuzzfiles::Put(options.report, kOldReport);
  const std::vector<std::string> files = fuzzfiles::Entries();
  bool done = true;
  try {
    counts = ConvertCsv(options).counts;
  } catch (const ICDException&) {
    done = false;
    if (fuzzfiles::Get(options.output) != kOldOutput || fuzzfiles::Get(options.report) != kOldReport)
      Fail("a refused run changed the output or the report");
  }
  if (fuzzfiles::Entries() != files) Fail("a run left a file behind");
  return done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  Draw draw = DrawRun(data);
  CsvRunOptions& options = draw.options;
  const std::string input = data.ConsumeRemainingBytesAsString();
  options.input = fuzzfiles::Path("in.csv");
  options.output = fuzzfiles::Path("out.csv");
  options.report = fuzzfiles::Path("report.txt");
  fuzzfiles::Put(options.input, input);

  const char separator = options.separator.value_or(SeparatorOf(options.input));
  CheckReader(options.input, input, separator, draw.smallBlock);

  RunCounts counts;
  if (!Run(options, counts)) return 0;
  if (fuzzfiles::Get(options.input) != input) Fail("the input changed");
  const std::string output = fuzzfiles::Get(options.output);
  const std::int64_t records = CompareRows(ReadRows(options.input, separator, kWholeBlock),
                                           ReadRows(options.output, separator, kWholeBlock), options);
  if (counts.read != records || counts.written != records) Fail("the counts are not the records");

  CsvRunOptions again = options;
  again.input = options.output;
  again.output = fuzzfiles::Path("again.csv");
  again.separator = separator;
  again.onlyIfBlank = true;
  RunCounts countsAgain;
  if (!Run(again, countsAgain)) Fail("the output of a run is refused as input");
  if (fuzzfiles::Get(again.output) != output) Fail("converting the output again changed it");
  if (countsAgain.read != records) Fail("the output holds another number of records");
  return 0;
}
