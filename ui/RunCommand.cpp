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
#include "batch/Wrapper.h"
#include "formats/naaccr-xml/NaaccrItems.h"
#include "formats/csv/CsvRun.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"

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

// The texts a run is given, copied from the fields on the window's thread.
struct RunTexts {
  std::string input, output, report, inLength, outLength, siteCol, histCol, behCol, icd3HistCol, icd3BehCol;
  bool onlyIfBlank;
  std::string conversionCol, flagsCol;
  bool naaccrXml;
  std::optional<CsvRunOptions> delimitedText;  // the run of delimited text, when chosen

  void Run(RunObserver& observer, const RunReviewRequest* review) const {
    if (delimitedText) {
      // The review list names each record by its patientIdNumber and tumorRecordNumber columns, when there.
      ConvertCsv(*delimitedText, review != nullptr ? review->sink : nullptr, &observer);
      return;
    }
    if (naaccrXml) {
      NaaccrXmlOptions options;
      options.onlyIfBlank = onlyIfBlank;
      // The review list names each tumor by its patientIdNumber and tumorRecordNumber.
      ConvertNaaccrXml(input.c_str(), output.c_str(), report.c_str(), options,
                       review != nullptr ? review->sink : nullptr, &observer);
      return;
    }
    Wrapper(input.c_str(), output.c_str(), report.c_str(), inLength.c_str(), outLength.c_str(), siteCol.c_str(),
            histCol.c_str(), behCol.c_str(), icd3HistCol.c_str(), icd3BehCol.c_str(), onlyIfBlank,
            conversionCol.c_str(), flagsCol.c_str(), &observer, review);
  }
};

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

std::optional<CsvRunOptions> TfrmConvert::DelimitedTextOptions() const {
  if (!DelimitedTextChosen()) return std::nullopt;
  CsvRunOptions options;
  options.input = ebInputFile->Text;
  options.output = ebOutputFile->Text;
  options.report = ebReportFile->Text;
  if (!SeparatorName().empty()) options.separator = SeparatorFromName(SeparatorName());
  options.columns = {ebSiteCol->Text, ebHistCol->Text, ebBehCol->Text, ebICD3HistCol->Text, ebICD3BehCol->Text,
                     ebFlagsCol->Text, ebConversion->Text, "", ""};
  options.onlyIfBlank = cbSkip->Checked;
  return options;
}

RunCounts TfrmConvert::RunConversion() {
  HourGlass busy;
  const RunTexts texts{ebInputFile->Text,   ebOutputFile->Text,  ebReportFile->Text,  ebInLength->Text,
                       ebOutLength->Text,   ebSiteCol->Text,     ebHistCol->Text,     ebBehCol->Text,
                       ebICD3HistCol->Text, ebICD3BehCol->Text,  cbSkip->Checked,     OptionalColumn(ebConversion),
                       OptionalColumn(ebFlagsCol), NaaccrXmlChosen(), DelimitedTextOptions()};
  RunCounts counts;
  // A NAACCR XML run names each tumor by its patient and tumor numbers.
  const bool xml = NaaccrXmlChosen();
  RunListingForReview(
      [&](const RunReviewRequest* review) {
        BackgroundRun run([&texts, review](RunObserver& observer) { texts.Run(observer, review); });
        if (!run.WaitFor(kQuietTime)) WatchLongRun(run);
        counts = run.Finish();
      },
      xml ? naaccr::kPatientIdNumber.id : "ID", xml ? naaccr::kTumorRecordNumber.id : "ID2");
  return counts;
}
