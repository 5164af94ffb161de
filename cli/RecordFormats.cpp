/*
 * Puts each record format's detector and run behind one signature, so a caller can convert without
 * knowing which converter does the work. ChooseRecordFormat picks a row of kFormats, and that
 * row's run translates the options into what its converter takes. Each run has two paths: with no
 * review file named it passes a null review and returns 0, otherwise it gives the converter
 * something to record into and returns the number of records listed.
 */
#include "cli/RecordFormats.h"

#include "formats/csv/CsvDetect.h"
#include "formats/csv/CsvRun.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/naaccr-xml/NaaccrItems.h"
#include "formats/naaccr-xml/NaaccrXmlDetect.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"
#include "review/FixedWidthReview.h"
#include "review/ReviewFileWriter.h"

namespace {

std::int64_t RunFixedWidth(const ConvertOptions& o, RunObserver* observer) {
  // Both paths share this lambda, so the long argument list is written once and only the review
  // pointer differs.
  const auto run = [&](const RunReviewRequest* review) {
    Wrapper(o.input.c_str(), o.output.c_str(), o.report.c_str(), o.inLength.c_str(), o.outLength.c_str(),
            o.siteCol.c_str(), o.histCol.c_str(), o.behCol.c_str(), o.icd3HistCol.c_str(), o.icd3BehCol.c_str(),
            o.onlyIfBlank, o.conversionCol.c_str(), o.flagsCol.c_str(), observer, review);
  };
  if (o.review.empty()) {
    run(nullptr);
    return 0;
  }
  // The conversion has to run inside the callback, because the request it needs is handed over
  // there.
  return review::RunWithReviewFile({o.review, o.idCol, o.idLength, o.id2Col, o.id2Length}, o.input, o.output,
                                   o.report, [&](const RunReviewRequest& request) { run(&request); });
}

bool IsNaaccrXml(const std::string& input) { return LooksLikeNaaccrXml(input.c_str()); }

// The review file names each Tumor by its patientIdNumber and tumorRecordNumber.
std::int64_t RunNaaccrXml(const ConvertOptions& o, RunObserver* observer) {
  NaaccrXmlOptions options;
  options.onlyIfBlank = o.onlyIfBlank;
  // The option switches the flag off while the converter's field switches it on, hence the
  // negation.
  options.conversionFlag = !o.noConversionFlag;
  options.flagsItem = o.flagsItem;
  if (o.review.empty()) {
    ConvertNaaccrXml(o.input.c_str(), o.output.c_str(), o.report.c_str(), options, nullptr, observer);
    return 0;
  }
  review::ReviewFileWriter review;
  // Opened before the conversion, which records into it, and finished only after the conversion
  // returns, so the count covers the whole run.
  review.Open(o.review, {{"Input File", o.input.c_str()}, {"Output File", o.output.c_str()}, {"Report File", o.report.c_str()}},
              naaccr::kPatientIdNumber.id, naaccr::kTumorRecordNumber.id);
  ConvertNaaccrXml(o.input.c_str(), o.output.c_str(), o.report.c_str(), options, &review, observer);
  return review.Finish();  // a run that raised leaves the file to ~ReviewFileWriter, which abandons it
}

bool IsCsv(const std::string& input) { return LooksLikeCsvHeader(input.c_str()); }

CsvRunOptions CsvOptionsOf(const ConvertOptions& o) {
  CsvRunOptions options;
  options.input = o.input;
  options.output = o.output;
  options.report = o.report;
  // With no separator named, the default of CsvRunOptions stays in place.
  if (!o.separator.empty()) options.separator = SeparatorFromName(o.separator);
  // Filled by position: the order must match the member order of CsvColumnNames, and a swapped
  // pair of names would still compile.
  options.columns = {o.siteField, o.histField, o.behField, o.icd3HistField, o.icd3BehField,
                     o.flagsField, o.conversionField, o.idField, o.id2Field};
  options.onlyIfBlank = o.onlyIfBlank;
  options.conversionMark = !o.noConversionFlag;
  return options;
}

// The review file names each record by its ID columns, titled with their names.
std::int64_t RunCsv(const ConvertOptions& o, RunObserver* observer) {
  const CsvRunOptions options = CsvOptionsOf(o);
  if (o.review.empty()) {
    ConvertCsv(options, nullptr, observer);
    return 0;
  }
  const std::string idTitle = CsvColumnName(options.columns, &CsvColumnNames::firstId);
  const std::string id2Title = CsvColumnName(options.columns, &CsvColumnNames::secondId);
  review::ReviewFileWriter review;
  review.Open(o.review, {{"Input File", o.input.c_str()}, {"Output File", o.output.c_str()}, {"Report File", o.report.c_str()}},
              idTitle.c_str(), id2Title.c_str());
  ConvertCsv(options, &review, observer);
  return review.Finish();  // a run that raised leaves the file to ~ReviewFileWriter, which abandons it
}

// Detectors are tried from top to bottom, so an input is tested as naaccr-xml before csv; row 0
// must stay the fallback.
const RecordFormat kFormats[] = {
    {"fixed-width", "records of a fixed length, codes at the columns given (the default)", nullptr, false,
     &RunFixedWidth},
    {"naaccr-xml", "NAACCR XML, plain or gzip (chosen by itself for such an input)", &IsNaaccrXml, true,
     &RunNaaccrXml},
    {"csv", "delimited text, a header row of column names (chosen by itself for such an input)", &IsCsv, true,
     &RunCsv},
};

}  // namespace

// The span views a static array, so pointers to its rows stay valid while the program runs.
std::span<const RecordFormat> RecordFormats() { return kFormats; }

const RecordFormat* FindRecordFormat(std::string_view name) {
  for (const RecordFormat& format : kFormats)
    if (name == format.name) return &format;
  return nullptr;
}

const RecordFormat& ChooseRecordFormat(const ConvertOptions& options) {
  // A known name such as "csv" wins without the input being looked at; an empty or unknown one
  // finds no row and falls through to detection.
  if (const RecordFormat* named = FindRecordFormat(options.format)) return *named;
  // The null test must come first, since fixed-width has no detector to call.
  for (const RecordFormat& format : kFormats)
    if (format.recognises != nullptr && format.recognises(options.input)) return format;
  return kFormats[0];
}
