#include "formats/csv/CsvRun.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/ICDException.h"
#include "batch/ReaderInput.h"
#include "formats/common/ByteSink.h"
#include "formats/common/StagedOutput.h"
#include "formats/csv/CodeForms.h"
#include "formats/csv/CsvError.h"
#include "formats/csv/CsvReader.h"
#include "formats/csv/CsvRowWriter.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/csv/CsvText.h"

namespace {

constexpr char kModule[] = "CsvRun";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline std::string_view ValueAt(const CsvRow& row, std::size_t column, std::string& scratch) {
  if (column >= row.FieldCount()) return {};  // an appended column, or none
  return FieldValue(row.Raw(column), row.Field(column).quoted, scratch);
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
  return std::ranges::all_of(header.Fields(), [](const CsvField& f) { return f.quoted; });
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

  RecordConverter(const CsvColumnPlan& plan, const CsvStyle& style, bool namesRecords)
      : plan_(plan), style_(style), namesRecords_(namesRecords) {
    const std::vector<Placement> placements = PlacementsOf(plan);
    placementCount_ = std::min(placements.size(), kMostPlacements);
    std::copy_n(placements.begin(), placementCount_, placements_);
  }

  void WriteHeader(const CsvRow& header, ByteSink& out) {
    std::vector<CsvFieldChange> names;
    for (std::size_t i = 0; i < plan_.appended.size(); ++i) names.push_back({plan_.headerFields + i, plan_.appended[i]});
    WriteCsvRow(out, header, names.data(), names.size(), plan_.appended.size(), style_);
  }

  void Convert(const CsvRow& row, RecordRun& run, ByteSink& out) {
    if (row.FieldCount() != plan_.headerFields)
      throw CsvError(row.line, "the row has " + std::to_string(row.FieldCount()) + " fields where the header has " +
                                   std::to_string(plan_.headerFields));
    const std::string_view histology = ValueAt(row, plan_.histology, histology_);
    const std::string_view behavior = ValueAt(row, plan_.behavior, behavior_);
    ReadCodes(ValueAt(row, plan_.site, site_), histology, behavior, codes_, namesRecords_ ? &texts_ : nullptr);
    ReadCurrentHistology(ValueAt(row, plan_.newHistology, current_), codes_, blankTest_);
    // The identity and the codes as they stand are read only for their readers: the review list, a watcher.
    const RecordIdentity identity = namesRecords_ ? RecordIdentity{ValueAt(row, plan_.firstId, firstId_),
                                                             ValueAt(row, plan_.secondId, secondId_)}
                                            : RecordIdentity{};
    if (HoldsNoIcdO2(histology, behavior)) {  // a modern record: copied as it is
      run.PassWithoutIcdO2(codes_, identity);
      WriteCsvRow(out, row, changes_, 0, plan_.appended.size(), style_);
      return;
    }
    const std::size_t changes = run.Convert(codes_, identity, namesRecords_ ? &texts_ : nullptr) ? PlaceNewCodes() : 0;
    WriteCsvRow(out, row, changes_, changes, plan_.appended.size(), style_);
  }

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
  bool namesRecords_;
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
    if (!header.Field(i).quoted && header.Raw(i).find('\r') != std::string_view::npos)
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

// Delimited text for the run skeleton: a header row, then one record per row.
class CsvFormatRun final : public FormatRun {
 public:
  CsvFormatRun(const CsvRunOptions& options, bool namesRecords) : options_(options), namesRecords_(namesRecords) {}

  const char* Function() const override { return "ConvertCsv()"; }
  const char* Module() const override { return kModule; }
  bool WritesInPlace() const override { return false; }
  RunInput& Input() override { return input_; }

  // Runs body; a breach of the rules of delimited text fails the run, naming the line.
  template <class Body>
  auto Guarded(Body body) {
    try {
      return body();
    } catch (const CsvError& error) {
      FailInput(options_.input, error);
    }
  }

  void ReadPrologue() override {
    Guarded([&] { ReadHeader(reader_, options_, header_, plan_, style_); });
    converter_.emplace(plan_, style_, namesRecords_);
  }

  void BeginOutput(const OutputTarget& target) override {
    OpenStagedOutput(output_, target, kModule);
    if (reader_.HasByteOrderMark()) output_.Write(kByteOrderMark);
    converter_->WriteHeader(header_, output_);
  }

  // Empty lines are copied as they are and are not records. Stops early when
  // the output has failed (the run then fails).
  bool ConvertSome(RecordRun& core, std::int64_t most) override {
    return Guarded([&] {
      for (std::int64_t done = 0; done < most;) {
        if (!reader_.Next(row_)) return false;
        if (row_.IsEmptyLine()) {
          output_.Write(row_.LineEnd());
          continue;
        }
        converter_->Convert(row_, core, output_);
        ++done;
      }
      return !output_.Failed();
    });
  }

  bool FinishOutput(RunCounts& counts, std::string& why) override {
    return FinishStagedOutput(output_, counts, why);
  }

 private:
  const CsvRunOptions& options_;
  bool namesRecords_;
  CsvReader reader_;
  ReaderInput<CsvReader> input_{reader_};
  CsvRow header_, row_;
  CsvColumnPlan plan_;
  CsvStyle style_;
  std::optional<RecordConverter> converter_;
  ByteSink output_;
};

}  // namespace

RunResult ConvertCsv(const CsvRunOptions& options, const ReviewTarget& review, RunObserver* observer,
                     const RunPurpose& purpose) {
  CsvFormatRun format(options, review.sink != nullptr || purpose.watcher != nullptr);
  RunSetup setup;
  setup.input = options.input.c_str();
  setup.output = options.output.c_str();
  setup.report = options.report.c_str();
  setup.review = review;
  setup.onlyIfBlank = options.onlyIfBlank;
  setup.observer = observer;
  setup.purpose = purpose;
  return RunConversion(format, setup);
}
