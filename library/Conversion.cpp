// Convert: the checks before a run, the run, and what is told after it.
#include <algorithm>
#include <optional>

#include "batch/RunObserver.h"
#include "batch/UnwritableFile.h"
#include "engine/ICDException.h"
#include "formats/RecordFormats.h"
#include "library/IcdConvert.h"

namespace icd {
namespace {

// The format a request names; else the one its input is recognisably of;
// else the default, unless the input speaks against reading it so (it cannot
// be opened, or plainly is of a format it cannot be read as).
const RecordFormat* ChooseFormat(const Request& request, Result& result) {
  if (!request.format.empty()) {
    const RecordFormat* named = FindRecordFormat(request.format);
    if (named == nullptr) {
      result.status = Status::kRefused;
      result.failure = Failure::kSettings;
      result.message = "There is no record format \"" + request.format + "\".";
    } else if (std::string utf16 = Utf16Refusal(request.input); !utf16.empty()) {
      result.status = Status::kRefused;
      result.failure = Failure::kFiles;
      result.message = std::move(utf16);
      return nullptr;
    }
    return named;
  }
  const RecordFormat& chosen = ChooseRecordFormat("", request.input);
  if (&chosen == &RecordFormats().front()) {
    if (std::string why = WhyInputIsNotRecognised(request.input); !why.empty()) {
      result.status = Status::kRefused;
      result.failure = Failure::kFiles;
      result.message = std::move(why);
      return nullptr;
    }
  }
  return &chosen;
}

void Failed(Result& result, const ICDException& error, Failure failure) {
  result.status = Status::kFailed;
  result.failure = failure;
  result.message = error.GetMessage();
  result.callPath = error.GetCallPath();
  result.module = error.GetModule();
}

// Refuses settings the format cannot run with; false when it did.
bool SettingsCanRun(const Request& request, const RecordFormat& format, Result& result) {
  try {
    format.check(request);
    return true;
  } catch (ICDException& error) {
    Failed(result, error, Failure::kSettings);
    return false;
  }
}

// A preview: its rows and warnings, and what keeps the settings from being
// read, if anything (the rows read before it are kept).
void PreviewInto(const Request& request, const RecordFormat& format, RunObserver* observer, Result& result) {
  result.preview =
      PreviewRecords(request, format, request.previewRecords, request.keepCodesSetting.c_str(), observer);
  result.warnings = result.preview.warnings;
  if (result.preview.problem.empty() || !SettingsCanRun(request, format, result)) return;
  result.status = Status::kFailed;
  result.failure = Failure::kFiles;
  result.message = result.preview.problem;
}

// A run or a dry run; a dry run after the warnings of its first records.
void RunInto(const Request& request, const RecordFormat& format, RunObserver* observer, Result& result) {
  RunPurpose purpose;
  if (request.purpose == Purpose::kDryRun) {
    result.warnings = WarningsBeforeRun(request, format, request.keepCodesSetting.c_str());
    purpose.kind = RunKind::kDryRun;
  }
  if (!SettingsCanRun(request, format, result)) return;
  try {
    const RunOutcome outcome = format.run(request, purpose, observer);
    result.counts = outcome.counts;
    result.listed = outcome.listed;
    result.needed = outcome.needed;
    result.reviewWritten = outcome.reviewWritten;
    result.report = FormatReport(outcome.counts);
    result.notices = RunNotices(outcome.counts, request.keepCodesSetting.c_str());
  } catch (RunStopped& stop) {
    result.status = Status::kStopped;
    result.recordsHandled = stop.RecordsHandled();
    result.message = stop.GetMessage();
  } catch (UnwritableFile& refused) {
    Failed(result, refused, Failure::kFiles);
    result.unwritableField = refused.Field();
    result.unwritableName = refused.Name();
  } catch (ICDException& error) {
    Failed(result, error, Failure::kFiles);
  }
}

}  // namespace

Result Convert(const Request& request, RunObserver* observer) {
  Result result;
  const RecordFormat* format = ChooseFormat(request, result);
  if (format == nullptr) return result;
  result.format = format->name;
  result.stagesFiles = format->stagesFiles;
  if (request.purpose == Purpose::kPreview)
    PreviewInto(request, *format, observer, result);
  else
    RunInto(request, *format, observer, result);
  return result;
}

}  // namespace icd
