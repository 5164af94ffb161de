/*
 * Puts the record formats behind one table of function pointers, so a caller can look at an input,
 * check settings and run a conversion without knowing which format it has. ChooseRecordFormat
 * picks a row by name, by content or by default. The row's run function translates the
 * ConversionRequest into that format's own options, sets up a ReviewList and packs the result into
 * a RunOutcome. WhyInputIsNotRecognised explains an input that no content test accepted. The code
 * holds no changing state of its own, but the sequence of the rows decides which format wins.
 */
#include "formats/RecordFormats.h"

#include <cerrno>
#include <optional>

#include "OsError.h"
#include "OsFile.h"
#include "formats/fixed-width/FixedWidthRun.h"
#include "formats/csv/CsvDetect.h"
#include "formats/csv/CsvRun.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/naaccr-xml/NaaccrItems.h"
#include "formats/naaccr-xml/NaaccrXmlDetect.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"
#include "review/ReviewFileWriter.h"

namespace {

// The review list of a request, its ID columns titled as the format names
// its records; inactive without a review file.
class ReviewList {
 public:
  // The target keeps pointers, not copies: sink points into this object's own writer_ and file
  // into the request's review string. The list must therefore stay where it was built, and the
  // request must outlive it.
  ReviewList(const ConversionRequest& request, RecordIdTitles titles) {
    if (request.review.empty()) return;  // no writer to set up: a run without a list pays nothing for one
    writer_.emplace(request.review, std::move(titles.first), std::move(titles.second));
    writer_->LimitRows(request.reviewRowLimit);
    target_.sink = &*writer_;
    target_.file = request.review.c_str();
    target_.optional = request.reviewOptional;
  }

  const ReviewTarget& Target() const { return target_; }

  // Both counts are read from the writer, so this is only meaningful after the run. The callers
  // ensure that by passing the conversion call itself as the argument, which is evaluated before
  // this body starts. Without a writer both counts are 0.
  RunOutcome Outcome(const RunResult& result) const {
    return {result.counts, writer_ ? writer_->Listed() : 0, writer_ ? writer_->Needed() : 0, result.reviewWritten};
  }

 private:
  std::optional<review::ReviewFileWriter> writer_;
  ReviewTarget target_;
};

RecordIdTitles FixedWidthIdTitles(const ConversionRequest&) { return {"ID", "ID2"}; }

FixedWidthOptions FixedWidthOptionsOf(const ConversionRequest& r) {
  FixedWidthOptions options;
  options.input = r.input;
  options.output = r.output;
  options.report = r.report;
  options.inLength = r.inLength;
  options.outLength = r.outLength;
  options.siteCol = r.siteCol;
  options.histCol = r.histCol;
  options.behCol = r.behCol;
  options.icd3HistCol = r.icd3HistCol;
  options.icd3BehCol = r.icd3BehCol;
  options.conversionCol = r.conversionCol;
  options.flagsCol = r.flagsCol;
  options.idCol = r.idCol;
  options.idLength = r.idLength;
  options.id2Col = r.id2Col;
  options.id2Length = r.id2Length;
  options.onlyIfBlank = r.onlyIfBlank;
  return options;
}

void CheckFixedWidth(const ConversionRequest& r) { CheckFixedWidthOptions(FixedWidthOptionsOf(r)); }

RunOutcome RunFixedWidth(const ConversionRequest& r, const RunPurpose& purpose, RunObserver* observer) {
  ReviewList list(r, FixedWidthIdTitles(r));
  return list.Outcome(ConvertFixedWidth(FixedWidthOptionsOf(r), list.Target(), observer, purpose));
}

InputLook LookAsNaaccrXml(const std::string& input) {
  NaaccrXmlLook look = LookAtNaaccrXml(input.c_str());
  // Damaged gzip gets its own wording, because nothing inside it could be read to show that it
  // holds NAACCR XML. The literal has static lifetime, so the plain pointer in InputLook stays
  // valid.
  return {look.isNaaccrXml, std::move(look.whyNot), look.damagedGzip ? "gzip data" : nullptr};
}

// The review list names each Tumor by its patientIdNumber and tumorRecordNumber.
RecordIdTitles NaaccrXmlIdTitles(const ConversionRequest&) {
  return {naaccr::kPatientIdNumber.id, naaccr::kTumorRecordNumber.id};
}

NaaccrXmlOptions NaaccrXmlOptionsOf(const ConversionRequest& r) {
  NaaccrXmlOptions options;
  options.onlyIfBlank = r.onlyIfBlank;
  // The request carries the negative setting and the options the positive one, hence the
  // inversion.
  options.conversionFlag = !r.noConversionFlag;
  options.flagsItem = r.flagsItem;
  return options;
}

void CheckNaaccrXml(const ConversionRequest& r) { CheckNaaccrXmlOptions(NaaccrXmlOptionsOf(r)); }

RunOutcome RunNaaccrXml(const ConversionRequest& r, const RunPurpose& purpose, RunObserver* observer) {
  ReviewList list(r, NaaccrXmlIdTitles(r));
  return list.Outcome(ConvertNaaccrXml(r.input.c_str(), r.output.c_str(), r.report.c_str(), NaaccrXmlOptionsOf(r), list.Target(),
                                       observer, purpose));
}

InputLook LookAsCsv(const std::string& input) {
  CsvLook look = LookAtCsvHeader(input.c_str());
  // lookedLike stays null here, so a refusal names the input by the format's title, "delimited
  // text".
  return {look.isCsv, std::move(look.whyNot)};
}

CsvRunOptions CsvOptionsOf(const ConversionRequest& r) {
  CsvRunOptions options;
  options.input = r.input;
  options.output = r.output;
  options.report = r.report;
  // An empty separator leaves the option at the default that CsvRunOptions gives it.
  if (!r.separator.empty()) options.separator = SeparatorFromName(r.separator);
  // Filled by position, with flags before conversion, so the sequence has to match the member
  // order of the columns struct.
  options.columns = {r.siteField, r.histField, r.behField, r.icd3HistField, r.icd3BehField,
                     r.flagsField, r.conversionField, r.idField, r.id2Field};
  options.onlyIfBlank = r.onlyIfBlank;
  options.conversionMark = !r.noConversionFlag;
  return options;
}

// The review list names each record by its ID columns, titled with their names.
RecordIdTitles CsvIdTitles(const ConversionRequest& r) {
  const CsvRunOptions options = CsvOptionsOf(r);
  return {CsvColumnName(options.columns, &CsvColumnNames::firstId),
          CsvColumnName(options.columns, &CsvColumnNames::secondId)};
}

// Delimited text's columns are checked against the header row, by the run.
void CheckCsv(const ConversionRequest&) {}

RunOutcome RunCsv(const ConversionRequest& r, const RunPurpose& purpose, RunObserver* observer) {
  ReviewList list(r, CsvIdTitles(r));
  return list.Outcome(ConvertCsv(CsvOptionsOf(r), list.Target(), observer, purpose));
}

// Order matters twice: row 0 is the fallback of ChooseRecordFormat, and content tests run from top
// to bottom, so an input that both naaccr-xml and csv accept is taken as naaccr-xml. The null look
// of fixed-width means that content never selects it; it is reached only by name or as the
// fallback. The entries are positional and follow the members of RecordFormat.
const RecordFormat kFormats[] = {
    {"fixed-width", "fixed-width records", "records of a fixed length, codes at the columns given (the default)",
     nullptr, false, &CheckFixedWidth, &RunFixedWidth, &FixedWidthIdTitles},
    {"naaccr-xml", "NAACCR XML", "NAACCR XML, plain or gzip (chosen by itself for such an input)", &LookAsNaaccrXml,
     true, &CheckNaaccrXml, &RunNaaccrXml, &NaaccrXmlIdTitles},
    {"csv", "delimited text", "delimited text, a header row of column names (chosen by itself for such an input)",
     &LookAsCsv, true, &CheckCsv, &RunCsv, &CsvIdTitles},
};

}  // namespace

std::span<const RecordFormat> RecordFormats() { return kFormats; }

const RecordFormat* FindRecordFormat(std::string_view name) {
  for (const RecordFormat& format : kFormats)
    if (name == format.name) return &format;
  return nullptr;
}

const RecordFormat& ChooseRecordFormat(std::string_view name, const std::string& input) {
  // An unknown name is handled like an empty one and falls through to the content tests. A caller
  // that must tell the two apart has to ask FindRecordFormat first.
  if (const RecordFormat* named = FindRecordFormat(name)) return *named;
  for (const RecordFormat& format : kFormats)
    if (format.Recognises(input)) return format;
  return kFormats[0];
}

std::string Utf16Refusal(const std::string& input) {
  os::FileStatus status;
  if (!os::StatusOfPath(input.c_str(), status) || !status.regular) return "";  // a pipe gives its bytes once
  const int fd = os::OpenFile(input.c_str(), os::OpenMode{});
  if (fd < 0) return "";
  unsigned char start[2] = {};
  // An input shorter than two bytes cannot hold the mark and counts as not UTF-16.
  const bool read = os::ReadFile(fd, start, 2) == 2;
  os::CloseFile(fd);
  // FF FE is the mark of little-endian UTF-16, FE FF that of big-endian.
  const bool utf16 = read && ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF));
  if (!utf16) return "";
  return "Input File \"" + input +
         "\" is UTF-16 text, which this program does not read: save it as UTF-8 (in a spreadsheet \"CSV UTF-8\", in "
         "an editor the encoding \"UTF-8\") and convert that file.";
}

std::string WhyInputIsNotRecognised(const std::string& input) {
  // Reads errno when it is called, so it must directly follow the failed call, before anything
  // else can change errno.
  const auto cannotOpen = [&] { return "Input File \"" + input + "\" cannot be opened: " + os::ErrnoText(errno) + "."; };
  os::FileStatus status;
  if (!os::StatusOfPath(input.c_str(), status)) return cannotOpen();
  // Only a regular file is test-opened, since opening a named pipe could wait for its other end.
  if (status.regular) {  // one that cannot be read (held open by another program, say) is no format's
    const int fd = os::OpenFile(input.c_str(), os::OpenMode{});
    if (fd < 0) return cannotOpen();
    os::CloseFile(fd);
  }
  // Tested before the formats' own looks, so a UTF-16 input gets the advice on how to save it
  // rather than a format's reason.
  if (std::string utf16 = Utf16Refusal(input); !utf16.empty()) return utf16;
  for (const RecordFormat& format : kFormats) {
    if (format.look == nullptr) continue;
    // An empty whyNot covers both a recognised input and one that does not resemble the format, so
    // neither ends the loop. The first row with a reason supplies the message: a damaged gzip file
    // gives "looks like gzip data but cannot be read as it: ...".
    const InputLook look = format.look(input);
    if (!look.whyNot.empty())
      return "Input File \"" + input + "\" looks like " + (look.lookedLike ? look.lookedLike : format.title) +
             " but cannot be read as it: " + look.whyNot + ". Give --format to choose the record format.";
  }
  return "";
}
