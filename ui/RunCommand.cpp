// Run: tidies and checks the fields, then converts the input file with the
// field texts while the hourglass shows, and ends with "Finished". The first
// failed check is reported and nothing is run; only the two checks of the
// input file name are always both made.
#include <cctype>
#include <cstdint>
#include <string>

#include "ConvertForm.h"
#include "batch/ICDException.h"
#include "batch/Wrapper.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"

using namespace vcl;

namespace {

// A required field and the message shown when it is empty, in check order.
struct RequiredField {
  TEdit* TfrmConvert::*field;
  const char* message;
  bool fixedWidthOnly;  // a column or length: not asked for NAACCR XML
};

constexpr RequiredField kRequiredAfterInput[] = {
    {&TfrmConvert::ebOutputFile, "Output File Name must be specified.", false},
    {&TfrmConvert::ebReportFile, "Report File Name must be specified.", false},
    {&TfrmConvert::ebSiteCol, "ICD-O-2 Topology Start Column must be specified.", true},
    {&TfrmConvert::ebHistCol, "ICD-O-2 Histology Start Column must be specified.", true},
    {&TfrmConvert::ebBehCol, "ICD-O-2 Behavior Column must be specified.", true},
    {&TfrmConvert::ebInLength, "Length of Input Record must be specified.", true},
    {&TfrmConvert::ebICD3HistCol, "ICD-O-3 Histology Start Column must be specified.", true},
    {&TfrmConvert::ebICD3BehCol, "ICD-O-3 Behavior Start Column must be specified.", true},
    {&TfrmConvert::ebOutLength, "Length of Output Record must be specified.", true},
};

// The fields whose texts are trimmed before the checks; ebConversion is not.
constexpr TEdit* TfrmConvert::*kTidied[] = {
    &TfrmConvert::ebInputFile,   &TfrmConvert::ebOutputFile,  &TfrmConvert::ebReportFile,
    &TfrmConvert::ebSiteCol,     &TfrmConvert::ebHistCol,     &TfrmConvert::ebBehCol,
    &TfrmConvert::ebInLength,    &TfrmConvert::ebICD3HistCol, &TfrmConvert::ebICD3BehCol,
    &TfrmConvert::ebFlagsCol,    &TfrmConvert::ebOutLength,
};

bool IsEmpty(const TEdit* field) { return field->Text().empty(); }

// The text of an optional column, or "0" (disabled) when it is empty.
std::string OptionalColumn(const TEdit* field) { return IsEmpty(field) ? "0" : field->Text(); }

void ShowCheckFailure(const char* message) { Application->MessageBox(message, "Error!", MB_OK); }

// Shows the hourglass for its lifetime, whichever way the run ends.
class HourGlass {
 public:
  HourGlass() { Screen->Cursor = crHourGlass; }
  ~HourGlass() { Screen->Cursor = crDefault; }
  HourGlass(const HourGlass&) = delete;
  HourGlass& operator=(const HourGlass&) = delete;
};

// Keeps the counts of a completed run.
class CountsWatch : public RunObserver {
 public:
  void Progress(std::uint64_t, std::uint64_t) override {}
  void Finished(const RunCounts& counts) override { counts_ = counts; }
  const RunCounts& Counts() const { return counts_; }

 private:
  RunCounts counts_;
};

// "Finished", and on a second line what the run left unconverted, if anything.
std::string FinishedText(const RunCounts& counts) {
  std::string notice = IncompleteTailNotice(counts);
  if (notice.empty()) return "Finished";
  notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
  return "Finished\n" + notice + ".";
}

}  // namespace

void TfrmConvert::pbRunClick(TObject*) {
  try {
    TidyFields();
    if (!FieldsAreValid()) return;
    const RunCounts counts = RunConversion();
    Application->MessageBox(FinishedText(counts).c_str(), "Convert", MB_OK);
    OfferReviewList();
  } catch (ICDException& x) {
    ShowError(x, "pbRunClick", "TfrmMain");
    x.Print();
  }
}

void TfrmConvert::TidyFields() {
  for (TEdit* TfrmConvert::*field : kTidied) (this->*field)->Text = Trim((this->*field)->Text);
}

bool TfrmConvert::FieldsAreValid() {
  bool valid = true;
  if (IsEmpty(ebInputFile)) {
    ShowCheckFailure("Input File Name must be specified.");
    valid = false;
  }
  if (!FileExists(ebInputFile->Text)) {
    ShowCheckFailure("Input File does not exsist.");
    valid = false;
  }
  for (const RequiredField& required : kRequiredAfterInput) {
    if (!valid) break;
    if (required.fixedWidthOnly && NaaccrXmlChosen()) continue;
    if (IsEmpty(this->*required.field)) {
      ShowCheckFailure(required.message);
      valid = false;
    }
  }
  return valid;
}

RunCounts TfrmConvert::RunConversion() {
  HourGlass busy;
  CountsWatch watch;
  if (NaaccrXmlChosen()) {
    NaaccrXmlOptions options;
    options.onlyIfBlank = cbSkip->Checked;
    // The review list names each tumor by its patientIdNumber and tumorRecordNumber.
    RunListingForReview([&](const RunReviewRequest* review) {
      ConvertNaaccrXml(ebInputFile->Text().c_str(), ebOutputFile->Text().c_str(), ebReportFile->Text().c_str(),
                       options, review != nullptr ? review->sink : nullptr, &watch);
    });
    return watch.Counts();
  }
  std::string conversionCol = OptionalColumn(ebConversion);
  std::string flagsCol = OptionalColumn(ebFlagsCol);
  RunListingForReview([&](const RunReviewRequest* review) {
    Wrapper(ebInputFile->Text().c_str(), ebOutputFile->Text().c_str(),
            ebReportFile->Text().c_str(), ebInLength->Text().c_str(),
            ebOutLength->Text().c_str(), ebSiteCol->Text().c_str(),
            ebHistCol->Text().c_str(), ebBehCol->Text().c_str(),
            ebICD3HistCol->Text().c_str(), ebICD3BehCol->Text().c_str(),
            cbSkip->Checked, conversionCol.c_str(), flagsCol.c_str(), &watch, review);
  });
  return watch.Counts();
}
