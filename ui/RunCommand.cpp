// Run: tidies and checks the fields, then converts the input file with the
// field texts while the hourglass shows, and ends with "Finished". The first
// failed check is reported and nothing is run; only the two checks of the
// input file name are always both made.
//
// The conversion runs on a worker thread while the window's thread waits. A
// run that ends within about a second looks as a run on the window's thread
// would: the hourglass, then "Finished". A longer one shows a progress window
// (the share of the input read, the records so far) and keeps the windows
// painted; its Cancel stops the run at a record boundary, removes the partial
// output and report, and says so. The run's files and results do not depend
// on the thread it runs on.
#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "BackgroundRun.h"
#include "ConvertForm.h"
#include "PartialFiles.h"
#include "RunMessages.h"
#include "batch/ICDException.h"
#include "formats/RecordFormats.h"

using namespace vcl;

namespace {

// A required field and the message shown when it is empty, in check order.
struct RequiredField {
  TEdit* TfrmConvert::*field;
  const char* message;
  bool fixedWidthOnly;  // a column or length: not asked for NAACCR XML or delimited text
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

// A box that holds a column: its number for fixed-width records, its header
// name for delimited text.
struct ColumnBox {
  TEdit* TfrmConvert::*box;
  std::string ConversionRequest::*number;
  std::string ConversionRequest::*name;
  bool optional;  // an empty number is passed as "0"
};

constexpr ColumnBox kColumnBoxes[] = {
    {&TfrmConvert::ebSiteCol, &ConversionRequest::siteCol, &ConversionRequest::siteField, false},
    {&TfrmConvert::ebHistCol, &ConversionRequest::histCol, &ConversionRequest::histField, false},
    {&TfrmConvert::ebBehCol, &ConversionRequest::behCol, &ConversionRequest::behField, false},
    {&TfrmConvert::ebICD3HistCol, &ConversionRequest::icd3HistCol, &ConversionRequest::icd3HistField, false},
    {&TfrmConvert::ebICD3BehCol, &ConversionRequest::icd3BehCol, &ConversionRequest::icd3BehField, false},
    {&TfrmConvert::ebFlagsCol, &ConversionRequest::flagsCol, &ConversionRequest::flagsField, true},
    {&TfrmConvert::ebConversion, &ConversionRequest::conversionCol, &ConversionRequest::conversionField, true},
};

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

// A run that ends sooner shows no progress window.
constexpr std::chrono::milliseconds kQuietTime{1000};
// How often the progress window is brought up to date.
constexpr std::chrono::milliseconds kRefreshTime{50};

// Shows the progress of a run that outlasted kQuietTime until it ends, and
// passes a Cancel on to it. The progress window now is the sign of work, so
// the cursor is the normal one again, over Cancel too.
// Where the layer has no progress window, the run is awaited without one.
void WatchLongRun(BackgroundRun& run) {
  std::unique_ptr<TProgressWindow> window = Application->ShowProgress("Convert", ProgressText(run.Records(), run.Percent()));
  if (window == nullptr) {
    while (!run.WaitFor(kQuietTime)) continue;
    return;
  }
  Screen->Cursor = crDefault;
  do {
    if (window->CancelRequested()) run.RequestStop();
    window->SetPosition(run.Percent());
    window->SetText(run.StopWasRequested() ? kStoppingText : ProgressText(run.Records(), run.Percent()));
    Application->ProcessMessages();
  } while (!run.WaitFor(kRefreshTime));
}

// Removes the partial output and report of a cancelled run and says so. A
// staged run (a record format beyond fixed width) puts its files in place only
// when it completes: a cancelled one has written nothing there, and earlier
// files must stay.
void ReportCancelledRun(const RunStopped& stopped, const std::string& output, const std::string& report,
                        bool staged) {
  if (staged) {
    Application->MessageBox(CancelledStagedText(stopped.RecordsHandled()), "Convert", MB_OK);
    return;
  }
  const PartialFileLeft outputLeft{"Output File", output, RemovePartialFile(output)};
  const PartialFileLeft reportLeft{"Report File", report, RemovePartialFile(report)};
  Application->MessageBox(CancelledText(stopped.RecordsHandled(), outputLeft, reportLeft), "Convert", MB_OK);
}

// "Finished", and a line for each thing the run left unconverted, if any.
std::string FinishedText(const RunCounts& counts) {
  std::string text = "Finished";
  for (std::string notice : RunNotices(counts, "\"Only recode if ICD-0-3 Histology field is blank filled\"")) {
    notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
    text += "\n" + notice + ".";
  }
  return text;
}

}  // namespace

void TfrmConvert::pbRunClick(TObject*) {
  try {
    TidyFields();
    if (!FieldsAreValid()) return;
    RunCounts counts;
    try {
      counts = RunConversion();
    } catch (RunStopped& stopped) {
      // Every record format but fixed width stages its files (NAACCR XML, delimited text).
      ReportCancelledRun(stopped, ebOutputFile->Text, ebReportFile->Text, !RecordFormatName().empty());
      return;
    }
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
    if (required.fixedWidthOnly && !FixedWidthChosen()) continue;  // a name left empty takes its NAACCR name
    if (IsEmpty(this->*required.field)) {
      ShowCheckFailure(required.message);
      valid = false;
    }
  }
  return valid;
}

ConversionRequest TfrmConvert::RunRequest() const {
  ConversionRequest request;
  request.input = ebInputFile->Text;
  request.output = ebOutputFile->Text;
  request.report = ebReportFile->Text;
  request.onlyIfBlank = cbSkip->Checked;
  const bool names = DelimitedTextChosen();  // the boxes hold column names; an empty one takes its NAACCR name
  for (const ColumnBox& column : kColumnBoxes) {
    const TEdit* box = this->*column.box;
    if (names)
      request.*column.name = box->Text;
    else
      request.*column.number = column.optional ? OptionalColumn(box) : box->Text;
  }
  if (names) {
    request.separator = SeparatorName();
  } else {
    request.inLength = ebInLength->Text;
    request.outLength = ebOutLength->Text;
  }
  return request;
}

RunCounts TfrmConvert::RunConversion() {
  HourGlass busy;
  ConversionRequest request = RunRequest();
  ChooseReviewList(request);
  const RecordFormat& format = ChosenRecordFormat(request.input);
  RunOutcome outcome;
  BackgroundRun run([&](RunObserver& observer) { outcome = format.run(request, &observer); });
  if (!run.WaitFor(kQuietTime)) WatchLongRun(run);
  run.Finish();
  KeepReviewList(outcome);
  return outcome.counts;
}
