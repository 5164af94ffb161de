#include "formats/fixed-width/FixedWidthRun.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "batch/FormatRun.h"
#include "batch/ReaderInput.h"
#include "batch/RecordRun.h"
#include "batch/RunBlockSizes.h"
#include "engine/ICDException.h"
#include "formats/fixed-width/RecordIdColumns.h"
#include "formats/fixed-width/RunLayout.h"
#include "platform/text/TextReader.h"
#include "platform/text/TextWriter.h"

namespace {

constexpr char kModule[] = "Cwrapper";
constexpr char kFunction[] = "Wrapper()";

struct FixedWidthLayout {
  RunLayout record;
  RecordIdColumns ids;
};

// Places the new codes, flags and conversion mark over a record being recoded.
void PlaceNewFields(char* record, const RunLayout& layout, const RecordCodes& codes) {
  std::memcpy(record + layout.icd3Histology, codes.newHistology, 4);
  record[layout.icd3Behavior] = codes.newBehavior[0];
  if (layout.FlagsEnabled()) std::memcpy(record + layout.flags, codes.flags, 4);
  if (layout.ConversionMarkEnabled()) record[layout.conversionMark] = '1';
}

// The characters of a record cut short at the end of the input, without the
// line ends that may follow the last record.
std::int64_t TailLength(const char* piece, std::size_t length) {
  while (length > 0 && piece[length - 1] == '\n') --length;
  return static_cast<std::int64_t>(length);
}

// Fixed-width records: read with Windows text-mode rules, each record built in
// place in the output's buffer and written as it is converted.
class FixedWidthRun final : public FormatRun {
 public:
  FixedWidthRun(const RunLayout& layout, const RecordIdColumns& ids) : layout_(layout), ids_(ids) {}

  const char* Function() const override { return kFunction; }
  const char* Module() const override { return kModule; }
  bool WritesInPlace() const override { return true; }
  // Each record is built in place in the output's block, line end included.
  std::size_t OutputBlockSize() const override {
    const RunBlockSizes& blocks = CurrentRunBlockSizes();
    return std::max<std::size_t>(blocks.output != 0 ? blocks.output : TextWriter::kDefaultBlockSize,
                                 static_cast<std::size_t>(layout_.outLength) + 2);
  }

  RunInput& Input() override { return input_; }

  void BeginOutput(const OutputTarget& target) override {
    output_ = target.inPlace;
    spare_.reset(new char[static_cast<std::size_t>(layout_.outLength)]);
  }

  bool ConvertSome(RecordRun& core, std::int64_t most) override;

  bool FinishOutput(RunCounts& counts, std::string& why) override {
    const bool complete = output_->Close();
    counts.written = static_cast<std::int64_t>(output_->UnitsWritten());
    why = output_->Error();
    return complete;
  }

  bool OutputInterrupted() const override { return output_->Interrupted(); }

 private:
  // Reads the next record into r; false at the end of the input.
  bool ReadRecord(char* r, RecordRun& core, bool& lineFeedInRecord);

  RunLayout layout_;
  RecordIdColumns ids_;
  TextReader reader_{CurrentRunBlockSizes().input != 0 ? CurrentRunBlockSizes().input
                                                       : TextReader::kDefaultBlockSize};
  ReaderInput<TextReader> input_{reader_};
  TextWriter* output_ = nullptr;
  std::unique_ptr<char[]> spare_;  // for records that hold a line feed
};

bool FixedWidthRun::ReadRecord(char* r, RecordRun& core, bool& lineFeedInRecord) {
  const std::size_t inLength = static_cast<std::size_t>(layout_.inLength);
  const std::size_t got = reader_.ReadNotingLineFeeds(r, inLength, lineFeedInRecord);
  if (got == inLength) return true;
  if (!reader_.Interrupted()) core.Counts().incompleteTail = TailLength(r, got);
  return false;
}

// A record whose input holds a line feed (which the output must store as
// CR LF) takes the slower way through the translating Write.
bool FixedWidthRun::ConvertSome(RecordRun& core, std::int64_t most) {
  // The layout and the codes are locals, not members: the record is written
  // through char pointers, which may alias any member as far as the compiler
  // knows, so members would be read again for every record.
  const RunLayout layout = layout_;
  const std::size_t inLength = static_cast<std::size_t>(layout.inLength);
  const std::size_t outLength = static_cast<std::size_t>(layout.outLength);
  const std::size_t tail = outLength - inLength;
  TextWriter& output = *output_;
  RecordCodes codes;
  for (std::int64_t done = 0; done < most; ++done) {
    char* const r = output.Reserve(outLength + 2);
    bool lineFeedInRecord;
    if (!ReadRecord(r, core, lineFeedInRecord)) return false;
    const bool lineEnd = reader_.TakeIf('\n');
    // A record whose line end could not be read (a read failure, a stop) is
    // not converted: what the output holds must be whole records as converted.
    if (!lineEnd && (reader_.Failed() || reader_.Interrupted())) return false;
    if (tail > 0) std::memset(r + inLength, ' ', tail);  // before any field is read: beyond the input is blank
    std::memcpy(codes.site, r + layout.site, 4);
    std::memcpy(codes.histology, r + layout.histology, 4);
    codes.behavior[0] = r[layout.behavior];
    std::memcpy(codes.newHistology, r + layout.icd3Histology, 4);

    if (core.Convert(codes, core.NamesRecords() ? ids_.Of(r) : RecordIdentity{}, nullptr,
                     std::string_view(r, inLength)))
      PlaceNewFields(r, layout, codes);
    // A record passed through unchanged keeps every byte it had, flags included.

    if (!lineFeedInRecord) {  // the fields placed are digits and blanks: no line feed
      std::size_t length = outLength;
      if (lineEnd) {
        r[length++] = '\r';
        r[length++] = '\n';
      }
      output.Commit(length);
    } else {
      std::memcpy(spare_.get(), r, outLength);
      output.Write(spare_.get(), outLength);
      if (lineEnd) output.Write("\n", 1);
    }
    output.EndUnit();
  }
  return true;
}

}  // namespace

namespace {

FixedWidthLayout ReadLayout(const FixedWidthOptions& o) {
  FixedWidthLayout layout;
  layout.record = ReadRunLayout(o.inLength.c_str(), o.outLength.c_str(), o.siteCol.c_str(), o.histCol.c_str(),
                                o.behCol.c_str(), o.icd3HistCol.c_str(), o.icd3BehCol.c_str(), o.conversionCol.c_str(),
                                o.flagsCol.c_str());
  CheckRunLayout(layout.record);
  layout.ids = ReadRecordIdColumns(o.idCol.c_str(), o.idLength.c_str(), o.id2Col.c_str(), o.id2Length.c_str());
  CheckRecordIdColumns(layout.ids, layout.record.inLength);
  return layout;
}

FixedWidthLayout CheckedLayout(const FixedWidthOptions& options) {
  try {
    return ReadLayout(options);
  } catch (ICDException& error) {
    error.AddCallPath(kFunction, kModule, nullptr);
    throw;
  }
}

}  // namespace

void CheckFixedWidthOptions(const FixedWidthOptions& options) { CheckedLayout(options); }

RunResult ConvertFixedWidth(const FixedWidthOptions& options, const ReviewTarget& review, RunObserver* observer,
                            const RunPurpose& purpose) {
  const FixedWidthLayout layout = CheckedLayout(options);
  FixedWidthRun format(layout.record, layout.ids);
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
