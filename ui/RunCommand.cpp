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
//
// Cancel always answers: a run that has not stopped within kStopTime of it
// (a read that waits on a pipe that sends nothing, or has no writer) is left
// to stop on its own thread, and the progress window closes at once. Such a
// run removes its partial files itself when it stops; until then no other run
// starts, and the program does not wait for it when it ends. A run reported
// as cancelled has put none of its files in place (the review list neither):
// a Cancel that comes after the run was allowed to finish, its last record
// read and checked, is too late, and the run ends in "Finished".
//
// A run refused because this user may not write where a file is named (the
// library tells it, before any file is written) is told with the offer of
// another place for that file; a place chosen, the run is made again.
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "BackgroundRun.h"
#include "ConvertForm.h"
#include "HourGlass.h"
#include "OsFile.h"
#include "OsPath.h"
#include "PartialFiles.h"
#include "ReviewForm.h"
#include "RunMessages.h"
#include "engine/ICDException.h"
#include "formats/RecordFormats.h"
#include "library/IcdConvert.h"

using namespace vcl;

namespace {

// The runs left to stop on their own after a Cancel that have not stopped yet.
std::atomic<int> runsStillStopping{0};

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

// A run that ends sooner shows no progress window.
constexpr std::chrono::milliseconds kQuietTime{1000};
// How often the progress window is brought up to date.
constexpr std::chrono::milliseconds kRefreshTime{50};
// How long after Cancel a run may take to stop before it is left to stop on
// its own and the progress window closes.
constexpr std::chrono::milliseconds kStopTime{700};

// Shows the progress of a run that outlasted kQuietTime until it ends, and
// passes a Cancel on to it. The progress window now is the sign of work, so
// the cursor is the normal one again, over Cancel too. Returns true once the
// run has ended; false when it was cancelled and has not stopped within
// kStopTime (the progress window then closes all the same).
// Where the layer has no progress window, the run is awaited without one.
bool WatchLongRun(BackgroundRun& run) {
  std::unique_ptr<TProgressWindow> window = Application->ShowProgress("Convert", ProgressText(run.Records()));
  if (window == nullptr) {
    while (!run.WaitFor(kQuietTime)) continue;
    return true;
  }
  Screen->Cursor = crDefault;
  std::optional<std::chrono::steady_clock::time_point> cancelled;
  bool tooLate = false;  // Cancel came after the run was allowed to finish: it completes
  do {
    if (!cancelled && !tooLate && window->CancelRequested()) {
      if (run.RequestStop())
        cancelled = std::chrono::steady_clock::now();
      else
        tooLate = true;
    }
    if (cancelled && std::chrono::steady_clock::now() - *cancelled >= kStopTime) return false;
    window->SetPosition(run.Percent());
    window->SetText(cancelled ? kStoppingText : tooLate ? kFinishingText : ProgressText(run.Records()));
    Application->ProcessMessages();
  } while (!run.WaitFor(kRefreshTime));
  return true;
}

// What a run left to stop on its own does when it has stopped: a fixed-width
// run's partial output and report go, as Cancel promised (not when the run
// failed otherwise: then it may not have touched them), and so does its
// temporary review list.
BackgroundRun::Afterwards TidyAfterStop(bool staged, std::shared_ptr<const icd::Result> result, std::string output,
                                        std::string report, std::string temporaryList) {
  ++runsStillStopping;
  return [=](std::exception_ptr failure) {
    const bool stopped = failure == nullptr && result->status == icd::Status::kStopped;
    if (!staged && stopped) {
      RemovePartialFile(output);
      RemovePartialFile(report);
    }
    if (!temporaryList.empty()) os::RemoveFile(temporaryList.c_str());
    --runsStillStopping;
  };
}

// Removes the partial output and report of a cancelled run and says so. A
// staged run (a record format beyond fixed width) puts its files in place only
// when it completes: a cancelled one has written nothing there, and earlier
// files must stay.
void ReportCancelledRun(std::int64_t records, const std::string& output, const std::string& report, bool staged) {
  if (staged) {
    Application->MessageBox(CancelledStagedText(records), "Convert", MB_OK);
    return;
  }
  const PartialFileLeft outputLeft{"Output File", output, RemovePartialFile(output)};
  const PartialFileLeft reportLeft{"Report File", report, RemovePartialFile(report)};
  Application->MessageBox(CancelledText(records, outputLeft, reportLeft), "Convert", MB_OK);
}

// "Finished", and on a line each what the run left unconverted and how many
// records need review, if any.
std::string FinishedText(const icd::Result& result, std::int64_t needed) {
  std::string text = "Finished";
  for (std::string notice : result.notices) {
    notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
    text += "\n" + notice + ".";
  }
  if (needed > 0) text += "\n" + ReviewNotice(needed, result.listed);
  return text;
}

// Leaves the focus where a run's boxes should leave it, however the click ends.
class FocusAfterwards {
 public:
  explicit FocusAfterwards(TWinControl*& control) : control_(control) {}
  ~FocusAfterwards() {
    if (control_ != nullptr) control_->SetFocus();
  }
  FocusAfterwards(const FocusAfterwards&) = delete;
  FocusAfterwards& operator=(const FocusAfterwards&) = delete;

 private:
  TWinControl*& control_;
};

}  // namespace

// How a run from the window ended.
struct TfrmConvert::RunEnd {
  enum class How { kCompleted, kStopped, kStillStopping } how = How::kCompleted;
  bool cancelled = false;    // Cancel was pressed in time: the run stops
  std::int64_t records = 0;  // handled before a stop
  bool staged = false;       // the format stages its files: a run that did not complete changed none
  icd::Result result;        // of a run that ended
};

// The error of a failed run, as the run raised it, for the error box.
ICDException ErrorOf(const icd::Result& result) {
  ICDException error;
  error.SetMessage("%s", result.message.c_str());
  error.SetModule(result.module.c_str());
  error.SetCallPath(result.callPath.c_str());
  return error;
}

void TfrmConvert::pbRunClick(TObject*) {
  focusAfterRun_ = ebInputFile;
  FocusAfterwards focus(focusAfterRun_);
  try {
    TidyFields();
    if (!FieldsAreValid() || !ColumnNamesAreValid() || !InputFitsTheChosenFormat()) return;
    if (runsStillStopping > 0) {
      Application->MessageBox(kEarlierRunStillStoppingText, "Error!", MB_OK);
      return;
    }
    RunEnd end = RunConversion();
    while (!end.result.unwritableField.empty()) {
      if (!ChooseAnotherPlace(end.result)) return;
      end = RunConversion();
    }
    const bool staged = end.staged;
    if (end.how == RunEnd::How::kStillStopping) {
      Application->MessageBox(staged ? CancelledStagedText(end.records) : CancelledStillStoppingText(end.records),
                              "Convert", MB_OK);
      return;
    }
    if (end.how == RunEnd::How::kStopped) {
      ReportCancelledRun(end.records, ebOutputFile->Text, ebReportFile->Text, staged);
      return;
    }
    const icd::Result& result = end.result;
    if (result.status == icd::Status::kFailed || result.status == icd::Status::kRefused) throw ErrorOf(result);
    KeepReviewList(result);
    const std::int64_t needed = result.reviewWritten ? result.needed : 0;
    Application->MessageBox(FinishedText(result, needed), "Convert", MB_OK);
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
      focusAfterRun_ = this->*required.field;
      valid = false;
    }
  }
  return valid;
}

// An input recognisably of another record format than the one chosen (a
// NAACCR XML file with fixed-width records chosen, say) is never converted as
// the chosen one: the window says what the input is and offers to switch;
// No leaves everything as it is and runs nothing.
bool TfrmConvert::InputFitsTheChosenFormat() {
  const std::string name = RecordFormatName();
  const RecordFormat& chosen = *FindRecordFormat(name.empty() ? "fixed-width" : name);
  for (const RecordFormat& format : RecordFormats()) {
    if (&format == &chosen || !format.Recognises(ebInputFile->Text)) continue;
    const std::string text = "The Input File " + ebInputFile->Text() + " is " + format.title + ", not " +
                             chosen.title + ".\r\n\r\nConvert it as " + format.title + "?";
    if (Application->MessageBox(text, "Convert", MB_YESNO) != IDYES) return false;
    ChooseRecordFormat(format.name);
    return true;
  }
  return true;
}

// The dialog starts in the user's documents folder with the file's own name.
// It leaves the current folder as it was: the run's other relative names
// keep leading where they led.
bool TfrmConvert::ChooseAnotherPlace(const icd::Result& refused) {
  const std::string& kind = refused.unwritableField;
  const bool review = kind == "Review File";
  TEdit* field = review ? frmReview->ebReviewFile : kind == "Report File" ? ebReportFile : ebOutputFile;
  if (!review) focusAfterRun_ = field;  // (the review window's field may not be shown)
  const std::string question = refused.message + "\r\n\r\nChoose another place for the " + kind + "?";
  if (Application->MessageBox(question, "Convert", MB_YESNO) != IDYES) return false;
  SaveDialog->Filter = "All Files (*.*)|*.*";
  SaveDialog->Options << ofOverwritePrompt;
  SaveDialog->Title = "Save " + kind + " As";
  SaveDialog->DefaultExt = "";
  const std::string& name = refused.unwritableName;
  SaveDialog->FileName = name.substr(name.find_last_of("/\\") + 1);
  SaveDialog->InitialDir = os::DocumentsFolder();
  std::string current;
  const bool known = os::FullPathName(".", current);
  const bool chosen = SaveDialog->Execute();
  if (known) os::SetCurrentFolder(current.c_str());
  if (!chosen) return false;
  field->Text = Trim(SaveDialog->FileName);
  return true;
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

// Everything the run uses is its own (copied into its closure), so that it
// can be left to stop on its own.
TfrmConvert::RunEnd TfrmConvert::RunConversion() {
  HourGlass busy;
  icd::Request request;
  static_cast<ConversionRequest&>(request) = RunRequest();
  ChooseReviewList(request);
  const RecordFormat& format = ChosenRecordFormat(request.input);  // a table entry: lives as long as the program
  request.format = format.name;
  request.keepCodesSetting = kOnlyIfBlankNamed;
  auto result = std::make_shared<icd::Result>();
  BackgroundRun run([request, result](RunObserver& observer) { *result = icd::Convert(request, &observer); });
  RunEnd end;
  end.staged = format.stagesFiles;
  if (!run.WaitFor(kQuietTime) && !WatchLongRun(run)) {
    end.how = RunEnd::How::kStillStopping;
    end.cancelled = true;
    end.records = run.Records();
    run.Abandon(TidyAfterStop(format.stagesFiles, result, request.output, request.report, temporaryList_));
    temporaryList_.clear();  // the run's own now
    return end;
  }
  end.cancelled = run.StopWasRequested();
  run.Finish();
  end.result = *result;
  if (end.result.status == icd::Status::kStopped) {
    end.how = RunEnd::How::kStopped;
    end.records = end.result.recordsHandled;
  }
  return end;
}
