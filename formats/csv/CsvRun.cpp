#include "formats/csv/CsvRun.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "batch/ICDException.h"
#include "formats/common/ByteSink.h"
#include "formats/common/StagedFile.h"
#include "formats/common/StagedRun.h"
#include "formats/csv/CodeForms.h"
#include "formats/csv/CsvError.h"
#include "formats/csv/CsvReader.h"
#include "formats/csv/CsvRowWriter.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/csv/CsvText.h"

namespace {

constexpr char kModule[] = "CsvRun";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint64_t kProgressStep = 4 << 20;  // bytes of input between progress calls
constexpr std::int64_t kCheckMask = 1023;          // stop and write failures are looked at every 1024 records

inline std::string_view ValueAt(const CsvRow& row, std::size_t column, std::string& scratch) {
  if (column >= row.FieldCount()) return {};  // an appended column, or none
  return FieldValue(row.Raw(column), row.fields[column].quoted, scratch);
}

[[noreturn]] void FailInput(const std::string& input, const CsvError& error) {
  ThrowICDException(error.Line() > 0 ? "Input File \"%s\", %s." : "Input File \"%s\": %s.", kModule, input.c_str(),
                    error.what());
}

char ChooseSeparator(CsvReader& reader, const CsvRunOptions& options) {
  if (options.separator) return *options.separator;
  const std::optional<char> detected = DetectSeparator(reader.Start());
  if (!detected)
    throw CsvError("its separator cannot be told from the header row (comma, semicolon and tab are looked for: "
                   "none is there, or two are there equally often); give the separator");
  return *detected;
}

std::vector<std::string> HeaderNames(const CsvRow& header) {
  std::vector<std::string> names;
  std::string scratch;
  for (std::size_t i = 0; i < header.FieldCount(); ++i) names.emplace_back(ValueAt(header, i, scratch));
  return names;
}

bool QuotesEverything(const CsvRow& header) {
  return std::all_of(header.fields.begin(), header.fields.end(), [](const CsvField& f) { return f.quoted; });
}

// What a written column receives from a recoded record.
enum class NewValue { kHistology, kBehavior, kCombined, kFlags, kConversionMark };

struct Placement {
  std::size_t column;
  NewValue value;
};

// The written columns in column order (the order WriteCsvRow takes changes
// in), fixed by the plan: worked out once, not for every record.
std::vector<Placement> PlacementsOf(const CsvColumnPlan& plan) {
  std::vector<Placement> placements;
  if (plan.Combined()) {
    placements.push_back({plan.newHistology, NewValue::kCombined});
  } else {
    placements.push_back({plan.newHistology, NewValue::kHistology});
    placements.push_back({plan.newBehavior, NewValue::kBehavior});
  }
  if (plan.flags != CsvColumnPlan::kNone) placements.push_back({plan.flags, NewValue::kFlags});
  if (plan.conversion != CsvColumnPlan::kNone) placements.push_back({plan.conversion, NewValue::kConversionMark});
  std::sort(placements.begin(), placements.end(),
            [](const Placement& a, const Placement& b) { return a.column < b.column; });
  return placements;
}

// The records of the input, converted one at a time into the output.
class RecordConverter {
 public:
  static constexpr std::size_t kMostPlacements = 4;

  RecordConverter(const CsvColumnPlan& plan, const CsvStyle& style, bool onlyIfBlank, ReviewSink* review)
      : plan_(plan), style_(style), run_(onlyIfBlank, review), review_(review != nullptr) {
    const std::vector<Placement> placements = PlacementsOf(plan);
    placementCount_ = std::min(placements.size(), kMostPlacements);
    std::copy_n(placements.begin(), placementCount_, placements_);
  }

  void WriteHeader(const CsvRow& header, ByteSink& out) {
    std::vector<CsvFieldChange> names;
    for (std::size_t i = 0; i < plan_.appended.size(); ++i) names.push_back({plan_.headerFields + i, plan_.appended[i]});
    WriteCsvRow(out, header, names.data(), names.size(), plan_.appended.size(), style_);
  }

  void Convert(const CsvRow& row, ByteSink& out) {
    if (row.FieldCount() != plan_.headerFields)
      throw CsvError(row.line, "the row has " + std::to_string(row.FieldCount()) + " fields where the header has " +
                                   std::to_string(plan_.headerFields));
    // The identity and the codes as they stand are read only for the review list, their one reader.
    ReadCodes(ValueAt(row, plan_.site, site_), ValueAt(row, plan_.histology, histology_),
              ValueAt(row, plan_.behavior, behavior_), codes_, review_ ? &texts_ : nullptr);
    ReadCurrentHistology(ValueAt(row, plan_.newHistology, current_), codes_, blankTest_);
    const RecordIdentity identity = review_ ? RecordIdentity{ValueAt(row, plan_.firstId, firstId_),
                                                             ValueAt(row, plan_.secondId, secondId_)}
                                            : RecordIdentity{};
    const std::size_t changes = run_.Convert(codes_, identity, review_ ? &texts_ : nullptr) ? PlaceNewCodes() : 0;
    WriteCsvRow(out, row, changes_, changes, plan_.appended.size(), style_);
    ++run_.Counts().written;
  }

  const RunCounts& Counts() const { return run_.Counts(); }

 private:
  // Fills changes_ with the new values of a recoded record, in column order; returns how many.
  std::size_t PlaceNewCodes() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < placementCount_; ++i) {
      const Placement& placement = placements_[i];
      switch (placement.value) {
        case NewValue::kHistology:
          changes_[count++] = {placement.column, std::string_view(codes_.newHistology, 4)};
          break;
        case NewValue::kBehavior:
          changes_[count++] = {placement.column, std::string_view(codes_.newBehavior, 1)};
          break;
        case NewValue::kCombined:
          std::memcpy(combined_, codes_.newHistology, 4);
          combined_[5] = codes_.newBehavior[0];
          changes_[count++] = {placement.column, std::string_view(combined_, 6)};
          break;
        case NewValue::kFlags:
          changes_[count++] = {placement.column, std::string_view(codes_.flags, 4)};
          break;
        case NewValue::kConversionMark:  // a record recoded to 9999 keeps its mark as it was
          if (std::memcmp(codes_.newHistology, "9999", 4) != 0) changes_[count++] = {placement.column, "1"};
          break;
      }
    }
    return count;
  }

  const CsvColumnPlan& plan_;
  CsvStyle style_;
  RecordRun run_;
  bool review_;
  RecordCodes codes_;
  RecordCodeTexts texts_;
  Placement placements_[kMostPlacements];
  std::size_t placementCount_ = 0;
  std::string site_, histology_, behavior_, current_, firstId_, secondId_;  // values that needed unquoting
  std::string blankTest_;
  CsvFieldChange changes_[kMostPlacements];
  char combined_[6] = {'0', '0', '0', '0', '/', '0'};
};

// Lines that end in a carriage return alone (old Macintosh text) would make
// the whole file one header row and the run would find no records: a bare
// carriage return outside quotes in the header row is refused.
void RefuseCarriageReturnLines(const CsvRow& header) {
  for (std::size_t i = 0; i < header.FieldCount(); ++i)
    if (!header.fields[i].quoted && header.Raw(i).find('\r') != std::string_view::npos)
      throw CsvError(1, "the header row holds a carriage return that does not end a line; lines that end in a "
                        "carriage return alone are not read: save the file with LF or CR LF line ends");
}

// Reads the header row and chooses the columns and the style of the file.
void ReadHeader(CsvReader& reader, const CsvRunOptions& options, CsvRow& header, CsvColumnPlan& plan,
                CsvStyle& style) {
  if (reader.Start().empty()) throw CsvError("the file is empty; its first row must name the columns");
  style.separator = ChooseSeparator(reader, options);
  reader.SetSeparator(style.separator);
  reader.Next(header);
  RefuseCarriageReturnLines(header);
  plan = PlanCsvColumns(HeaderNames(header), options.columns, options.conversionMark);
  style.quoteEverything = QuotesEverything(header);
}

// Converts the rows after the header into output; empty lines are copied as
// they are. Stops early when the output has failed (the run then fails).
void ConvertRows(CsvReader& reader, RecordConverter& converter, ByteSink& output, RunObserver* observer) {
  std::uint64_t nextProgress = kProgressStep;
  CsvRow row;
  while (reader.Next(row)) {
    if (row.IsEmptyLine()) {
      output.Write(row.LineEnd());
      continue;
    }
    converter.Convert(row, output);
    if ((converter.Counts().read & kCheckMask) != 0) continue;
    if (output.Failed()) return;
    if (observer == nullptr) continue;
    if (reader.BytesRead() >= nextProgress) {
      observer->Progress(reader.BytesRead(), reader.Size());
      nextProgress = reader.BytesRead() + kProgressStep;
    }
    observer->RecordsRead(converter.Counts().read, reader.BytesRead(), reader.Size());
    if (observer->StopRequested()) throw RunStopped(converter.Counts().read);
  }
}

RunCounts Convert(const CsvRunOptions& options, ReviewSink* review, RunObserver* observer) {
  const char* const input = options.input.c_str();
  const char* const outputFile = options.output.c_str();
  const char* const reportFile = options.report.c_str();
  CsvReader reader;
  if (!reader.Open(input))
    ThrowICDException("Input File \"%s\" cannot be opened: %s.", kModule, input, reader.Error().c_str());
  const FileIdentity inputAtOpen = reader.Identity();
  RefuseFileClashes(inputAtOpen, outputFile, reportFile, kModule);

  CsvRow header;
  CsvColumnPlan plan;
  CsvStyle style;
  try {
    ReadHeader(reader, options, header, plan, style);
  } catch (const CsvError& error) {
    FailInput(options.input, error);
  }

  StagedFile stagedOutput, stagedReport;
  StageFile(stagedOutput, "Output File", outputFile, kModule);
  StageFile(stagedReport, "Report File", reportFile, kModule);
  ByteSink output;
  if (!output.Open(stagedOutput.TemporaryPath().c_str(), NamesGzipFile(outputFile)))
    ThrowICDException("Output File \"%s\" cannot be written: %s.", kModule, outputFile, output.Error().c_str());

  if (review != nullptr) review->Begin();
  RecordConverter converter(plan, style, options.onlyIfBlank, review);
  if (reader.HasByteOrderMark()) output.Write(kByteOrderMark);
  converter.WriteHeader(header, output);
  try {
    ConvertRows(reader, converter, output, observer);
  } catch (const CsvError& error) {
    FailInput(options.input, error);
  }
  if (inputAtOpen.regular &&
      !(reader.Identity().UnchangedFrom(inputAtOpen) && IdentityOfPath(input).UnchangedFrom(inputAtOpen)))
    ThrowICDException("Input File \"%s\" changed while it was read; no output or report was written.", kModule,
                      input);
  if (!output.Finish())
    ThrowICDException("Output File \"%s\" could not be written: %s.", kModule, outputFile, output.Error().c_str());

  WriteStagedReport(stagedReport, converter.Counts(), reportFile, kModule);
  CommitStaged(stagedOutput, "Output File", outputFile, kModule);
  CommitStaged(stagedReport, "Report File", reportFile, kModule);
  if (observer != nullptr) observer->Finished(converter.Counts());
  return converter.Counts();
}

}  // namespace

RunCounts ConvertCsv(const CsvRunOptions& options, ReviewSink* review, RunObserver* observer) {
  try {
    return Convert(options, review, observer);
  } catch (ICDException& error) {
    error.AddCallPath("ConvertCsv()", kModule, nullptr);
    throw;
  }
}
