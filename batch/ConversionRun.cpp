#include "batch/ConversionRun.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "batch/RunFiles.h"
#include "batch/RunRefusals.h"
#include "engine/ICDException.h"

namespace {

// A stop and the observer are looked at after this many calls of the format
// at most (each converts up to this many records).
constexpr std::int64_t kRecordsBetweenChecks = 1024;
constexpr std::uint64_t kProgressStep = 4 << 20;  // bytes of input between progress calls

// One run: the skeleton's steps, in order, around one format and the way its
// files go (RunFiles.h).
class ConversionRun {
 public:
  ConversionRun(FormatRun& format, const RunSetup& setup)
      : format_(format), setup_(setup), module_(format.Module()), kind_(setup.purpose.kind),
        files_(ChooseRunFiles(format, setup)),
        core_(setup.onlyIfBlank, kind_ == RunKind::kPreview ? nullptr : setup.review.sink) {
    core_.SetWatcher(setup.purpose.watcher);
  }

  RunResult Run() {
    format_.CheckOptions();
    OpenInput();
    files_->Open(inputAtOpen_);
    BlamingAChangedInput([&] { format_.ReadPrologue(); });
    format_.BeginOutput(files_->Start(core_));
    ConvertRecords();
    if (kind_ != RunKind::kPreview) EndChecks();
    format_.Input().Close();
    files_->Finish(core_, result_.counts);
    result_.reviewWritten = files_->ReviewWritten();
    if (setup_.observer != nullptr && kind_ != RunKind::kPreview) setup_.observer->Finished(result_.counts);
    return result_;
  }

  void AfterStop(const RunStopped& stopped) {
    format_.Input().Close();
    files_->AfterStop(stopped, result_.counts);
  }

  void AfterFailure() {
    format_.Input().Close();
    files_->AfterFailure();
  }

 private:
  // Runs a step that reads the input: when it finds the input unreadable
  // (not well-formed, a broken row) because a stop ended a wait for input,
  // the run was stopped; when the input changed meanwhile, the change is what
  // the run reports.
  template <class Step>
  auto BlamingAChangedInput(Step step) -> decltype(step()) {
    try {
      return step();
    } catch (RunStopped&) {
      throw;
    } catch (ICDException&) {
      if (format_.Input().Interrupted()) throw RunStopped(core_.Counts().read, module_);  // a stop ended a wait
      RefuseAChangedInput();
      throw;
    }
  }

  void RefuseAChangedInput() const {
    if (!InputUnchanged())
      ThrowICDException(files_->WritesAsItGoes()
                            ? "Input File \"%s\" changed while it was read; the output mixes two versions of it "
                              "and the report was not written."
                            : "Input File \"%s\" changed while it was read; no output or report was written.",
                        module_, setup_.input);
  }

  bool InputUnchanged() const {
    if (!inputAtOpen_.regular) return true;  // a pipe or a device has no version to compare
    return format_.Input().Identity().UnchangedFrom(inputAtOpen_) &&
           IdentityOfPath(setup_.input).UnchangedFrom(inputAtOpen_);
  }

  void OpenInput() {
    RunInput& input = format_.Input();
    if (RunObserver* observer = setup_.observer)
      input.SetStopCheck([observer] { return observer->StopRequested(); });
    if (!input.Open(setup_.input)) {
      if (input.Interrupted()) throw RunStopped(0, module_);  // stopped while waiting for a writer
      ThrowICDException("Input File \"%s\" cannot be opened: %s.", module_, setup_.input, input.Error().c_str());
    }
    inputAtOpen_ = input.Identity();
    RefuseUnexamined({"Input File", setup_.input, inputAtOpen_}, module_);
  }

  // A preview reads no record beyond the block of the format's that holds
  // the last one it shows.
  void ConvertRecords() {
    RunInput& input = format_.Input();
    RunObserver* const observer = setup_.observer;
    std::uint64_t nextProgress = kProgressStep;
    const std::int64_t last =
        kind_ == RunKind::kPreview ? std::max<std::int64_t>(setup_.purpose.records, 1) : INT64_MAX;
    const auto convertSome = [&] {
      const std::int64_t left = last - core_.Counts().read;
      return left > 0 && format_.ConvertSome(core_, std::min(left, kRecordsBetweenChecks));
    };
    while (BlamingAChangedInput(convertSome)) {
      if (observer == nullptr) continue;
      const std::uint64_t bytes = input.BytesRead();
      if (bytes >= nextProgress) {
        observer->Progress(bytes, input.Size());
        nextProgress = bytes + kProgressStep;
      }
      observer->RecordsRead(core_.Counts().read, bytes, input.Size());
      if (observer->StopRequested()) throw RunStopped(core_.Counts().read, module_);
    }
    result_.counts = core_.Counts();
    if (input.Interrupted()) throw RunStopped(core_.Counts().read, module_);
  }

  // What the end of the input must hold; a change or a stop asked for by now
  // ends the run before anything is put in place, and past it the run finishes.
  void EndChecks() {
    RunInput& input = format_.Input();
    if (!input.Failed()) BlamingAChangedInput([&] { format_.EndInput(); });
    RefuseAChangedInput();
    if (input.Failed() && !files_->WritesAsItGoes())
      ThrowICDException("Input File \"%s\" could not be read to its end: %s.", module_, setup_.input,
                        input.Error().c_str());
    if (setup_.observer != nullptr && !setup_.observer->FinishAllowed())
      throw RunStopped(result_.counts.read, module_);
  }

  FormatRun& format_;
  const RunSetup& setup_;
  const char* module_;
  const RunKind kind_;
  std::unique_ptr<RunFiles> files_;
  RecordRun core_;
  FileIdentity inputAtOpen_;
  RunResult result_;
};

}  // namespace

RunStopped::RunStopped(std::int64_t recordsHandled, const char* module) : recordsHandled_(recordsHandled) {
  SetModule(module);
  SetMessage("The run was stopped after %lld records.", static_cast<long long>(recordsHandled));
}

RunResult RunConversion(FormatRun& format, const RunSetup& setup) {
  ConversionRun run(format, setup);
  try {
    try {
      return run.Run();
    } catch (RunStopped& stopped) {
      run.AfterStop(stopped);
      throw;
    } catch (ICDException&) {
      run.AfterFailure();
      throw;
    }
  } catch (ICDException& error) {
    error.AddCallPath(format.Function(), format.Module(), nullptr);
    throw;
  }
}
