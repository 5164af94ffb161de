#include "batch/RunFiles.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include "OsError.h"
#include "OsFile.h"
#include "OsNullDevice.h"
#include "batch/ConversionRun.h"
#include "batch/RunBlockSizes.h"
#include "batch/UnwritableFile.h"
#include "engine/ICDException.h"
#include "platform/text/TextWriter.h"

namespace {

constexpr std::size_t kReportBlockSize = 4096;  // the report is ten short lines

RunBlockSizes blockSizes;

std::string CreateFailureOf(const TextWriter& writer) {
  return writer.ErrorNumber() == ENOENT ? "the folder does not exist" : writer.Error();
}

// The output, report and review list as the user named them, the output and
// report as `identity` finds them.
struct WrittenFiles {
  NamedFile files[3];
  std::size_t count = 2;

  template <class Identity>
  WrittenFiles(const RunSetup& setup, const RunReviewList& review, Identity identity)
      : files{{"Output File", setup.output, identity(0, setup.output)},
              {"Report File", setup.report, identity(1, setup.report)}} {
    if (review.ToFile()) files[count++] = review.Named();
  }
};

void RefuseClashes(const RunSetup& setup, const WrittenFiles& written, const FileIdentity& input, const char* module) {
  RefuseClashes(NamedFile{"Input File", setup.input, input}, written.files, written.count, module);
}

// An output and report a writer holds open: for a run in place, and for a
// dry run of a format that writes in place (its output then the null device).
class OpenWriters {
 public:
  // The output's block holds a record; a pipe's reader is waited for as long
  // as no stop comes.
  OpenWriters(FormatRun& format, RunObserver* observer) {
    const std::size_t block = format.OutputBlockSize();
    if (block != 0) output.SetBlockSize(block);
    report.SetBlockSize(kReportBlockSize);
    if (observer != nullptr)
      for (TextWriter* file : {&output, &report})
        file->SetStopCheck([observer] { return observer->StopRequested(); });
  }

  TextWriter output;
  TextWriter report;
};

// Output and report written in place as the records are converted.
class InPlaceRunFiles final : public RunFiles {
 public:
  InPlaceRunFiles(FormatRun& format, const RunSetup& setup)
      : RunFiles(format, setup, true), writers_(format, setup.observer) {}

  void Open(const FileIdentity& input) override {
    OpenBoth();
    try {
      const WrittenFiles written(setup_, review_, [&](int i, const char*) {
        return (i == 0 ? writers_.output : writers_.report).Identity();
      });
      RefuseClashes(setup_, written, input, module_);
      Claim(writers_.output, "Output File", setup_.output);
      Claim(writers_.report, "Report File", setup_.report);
      if (review_.ToFile()) review_.Stage(written.files[2]);
    } catch (ICDException&) {
      writers_.report.Discard();
      writers_.output.Discard();
      throw;
    }
  }

  OutputTarget Start(RecordRun& core) override {
    if (!writers_.output.Empty())
      ThrowICDException("Output File \"%s\" cannot be emptied: %s.", module_, setup_.output,
                        writers_.output.Error().c_str());
    if (!writers_.report.Empty())
      ThrowICDException("Report File \"%s\" cannot be emptied: %s.", module_, setup_.report,
                        writers_.report.Error().c_str());
    review_.Begin(core);
    OutputTarget target;
    target.name = setup_.output;
    target.inPlace = &writers_.output;
    begun_ = true;
    return target;
  }

  // The output and report as they stand; a write failure finishes the report
  // when it can and then fails the run, saying how many records are missing.
  void Finish(RecordRun& core, RunCounts& counts) override {
    std::string why;
    const bool outputComplete = FinishOutput(counts, why);
    if (!outputComplete && format_.OutputInterrupted()) throw RunStopped(counts.written, module_);
    const std::string report = FormatReport(counts);
    writers_.report.Write(report.data(), report.size());
    writers_.report.EndUnit();  // one unit: a report that cannot be written whole is left empty
    const bool reportComplete = writers_.report.Close();
    if (!outputComplete)
      ThrowICDException("%lld of %lld records could not be written to the Output File \"%s\": %s.%s", module_,
                        static_cast<long long>(counts.read - counts.written), static_cast<long long>(counts.read),
                        setup_.output, why.c_str(),
                        reportComplete ? " The report counts them as not written." : " The report could not be written either.");
    if (!reportComplete)
      ThrowICDException("Report File \"%s\" could not be written: %s.", module_, setup_.report,
                        writers_.report.Error().c_str());
    RunInput& input = format_.Input();
    if (input.Failed())
      ThrowICDException("Input File \"%s\" could not be read to its end: %s. The report counts the %lld records read "
                        "before the failure.",
                        module_, setup_.input, input.Error().c_str(), static_cast<long long>(counts.read));
    review_.End(core);
    review_.Commit();
  }

  // The records handled before the stop stay, each whole, and the report
  // empty. When a stop ended a wait to write the output, the records that
  // reached it are the ones the stop leaves.
  void AfterStop(const RunStopped& stopped, RunCounts& counts) override {
    if (!begun_ || finished_) {
      AfterFailure();
      return;
    }
    std::string why;
    const bool outputComplete = FinishOutput(counts, why);
    writers_.report.Close();
    if (outputComplete) return;
    if (format_.OutputInterrupted()) throw RunStopped(counts.written, module_);
    ThrowICDException("The run was stopped after %lld records; %lld of them could not be written to the Output File "
                      "\"%s\": %s.",
                      module_, static_cast<long long>(stopped.RecordsHandled()),
                      static_cast<long long>(stopped.RecordsHandled() - counts.written), setup_.output, why.c_str());
  }

  bool WritesAsItGoes() const override { return true; }

  // What the output holds is kept.
  void AfterFailure() override {
    writers_.output.Close();
    writers_.report.Close();
  }

 private:
  // Opens both, creating a missing one and changing no existing one.
  void OpenBoth() {
    if (!writers_.output.Open(setup_.output)) {
      if (writers_.output.Interrupted()) throw RunStopped(0, module_);  // stopped while a pipe waited for its reader
      RefuseToCreate("Output File", setup_.output, writers_.output.ErrorNumber(), CreateFailureOf(writers_.output),
                     module_);
    }
    if (!writers_.report.Open(setup_.report)) {
      writers_.output.Discard();
      if (writers_.report.Interrupted()) throw RunStopped(0, module_);
      RefuseToCreate("Report File", setup_.report, writers_.report.ErrorNumber(), CreateFailureOf(writers_.report),
                     module_);
    }
  }

  void Claim(TextWriter& file, const char* field, const char* name) {
    switch (file.Claim()) {
      case os::LockResult::kLocked: return;
      case os::LockResult::kBusy: ThrowICDException("%s \"%s\" is in use by another run.", module_, field, name);
      case os::LockResult::kFailed:
        ThrowICDException("%s \"%s\" cannot be marked as in use by this run: %s.", module_, field, name,
                          os::ErrnoText(errno).c_str());
    }
  }

  bool FinishOutput(RunCounts& counts, std::string& why) {
    finished_ = true;
    return format_.FinishOutput(counts, why);
  }

  OpenWriters writers_;
  bool begun_ = false;     // the output was handed to the format
  bool finished_ = false;  // the format finished its output
};

// Output, report and review list written beside their targets and put in
// place together when the run has succeeded; a run that does not leaves them
// as they were (the staged files go with this object).
class StagedRunFiles final : public RunFiles {
 public:
  StagedRunFiles(FormatRun& format, const RunSetup& setup) : RunFiles(format, setup, true) {}

  void Open(const FileIdentity& input) override {
    const WrittenFiles written(setup_, review_, [](int, const char* name) { return IdentityOfPath(name); });
    RefuseClashes(setup_, written, input, module_);
    Stage(output_, written.files[0]);
    Stage(report_, written.files[1]);
    if (review_.ToFile()) review_.Stage(written.files[2]);
  }

  OutputTarget Start(RecordRun& core) override {
    review_.Begin(core);
    OutputTarget target;
    target.name = setup_.output;
    target.staged = output_.Descriptor();
    return target;
  }

  void Finish(RecordRun& core, RunCounts& counts) override {
    std::string why;
    if (!format_.FinishOutput(counts, why))
      ThrowICDException("Output File \"%s\" could not be written: %s.", module_, setup_.output, why.c_str());
    WriteReport(counts);
    review_.End(core);
    CommitTogether();
  }

  void AfterStop(const RunStopped&, RunCounts&) override {}

 private:
  void Stage(StagedFile& file, const NamedFile& target) {
    RefuseUnstageable(target, module_);
    switch (file.Stage(target.name)) {
      case StagedFile::Result::kStaged: return;
      case StagedFile::Result::kInUse:
        ThrowICDException("%s \"%s\" is in use by another run.", module_, target.field, target.name);
      case StagedFile::Result::kFailed: {
        const int number = errno;
        RefuseToCreate(target.field, target.name, number, CreateFailure(number), module_);
      }
    }
  }

  void WriteReport(const RunCounts& counts) {
    TextWriter writer(kReportBlockSize);
    const std::string report = FormatReport(counts);
    writer.OpenDescriptor(report_.Descriptor());
    writer.Write(report.data(), report.size());
    if (!writer.Close())
      ThrowICDException("Report File \"%s\" could not be written: %s.", module_, setup_.report, writer.Error().c_str());
  }

  // Output, report and review list in place as one: all new, or all as they
  // were. A list nobody asked for by name does not hold the run's own files back.
  void CommitTogether() {
    StagedFile* files[] = {&output_, &report_, &review_.Staged()};
    const char* fields[] = {"Output File", "Report File", "Review File"};
    const char* names[] = {setup_.output, setup_.report, setup_.review.file};
    const bool together = review_.CommitsWithTheRun();
    std::size_t failed = 0;
    if (!StagedFile::CommitTogether(std::span<StagedFile* const>(files, together ? 3 : 2), &failed))
      ThrowICDException("%s \"%s\" could not be put in place: %s; no file was changed.", module_, fields[failed],
                        names[failed], os::ErrnoText(errno).c_str());
    if (together)
      review_.Committed();
    else
      review_.Commit();
  }

  StagedFile output_, report_;
};

// A run that writes nothing: a dry run, which refuses what a run would
// refuse without changing a file and lists to the null device, or a preview,
// which looks at no file a run would write. The format writes to the null
// device, which takes every byte.
class NoRunFiles final : public RunFiles {
 public:
  NoRunFiles(FormatRun& format, const RunSetup& setup)
      : RunFiles(format, setup, false), preview_(setup.purpose.kind == RunKind::kPreview) {}
  ~NoRunFiles() override {
    if (nullDevice_ >= 0) os::CloseFile(nullDevice_);
  }

  void Open(const FileIdentity& input) override {
    if (preview_) return;
    const WrittenFiles written(setup_, review_, [](int, const char* name) { return IdentityOfPath(name); });
    RefuseClashes(setup_, written, input, module_);
    const bool staged = !format_.WritesInPlace();
    for (std::size_t i = 0; i < written.count; ++i)
      if (i < 2 || !review_.Optional()) RefuseUnwritable(written.files[i], staged && i < 2, module_);
  }

  OutputTarget Start(RecordRun& core) override {
    OutputTarget target;
    target.name = setup_.output;
    if (format_.WritesInPlace()) {
      writers_.emplace(format_, setup_.observer);
      if (!writers_->output.Open(os::kNullDevice))
        ThrowICDException("The null device \"%s\" cannot be written: %s.", module_, os::kNullDevice,
                          writers_->output.Error().c_str());
      target.inPlace = &writers_->output;
    } else {
      target.staged = OpenNullDevice();
    }
    if (!preview_) review_.Begin(core);
    return target;
  }

  // The output went to the null device, which takes every byte; the review
  // list too, counting its records. A preview keeps nothing of either.
  void Finish(RecordRun& core, RunCounts& counts) override {
    std::string why;
    const bool complete = format_.FinishOutput(counts, why);
    if (preview_) return;
    if (!complete)
      ThrowICDException("The null device \"%s\" could not be written: %s.", module_, os::kNullDevice, why.c_str());
    review_.End(core);
  }

  void AfterStop(const RunStopped&, RunCounts&) override { AfterFailure(); }

  void AfterFailure() override {
    if (writers_) writers_->output.Close();
  }

 private:
  int OpenNullDevice() {
    os::OpenMode mode;
    mode.write = true;
    mode.writeOnly = true;
    nullDevice_ = os::OpenFile(os::kNullDevice, mode);
    if (nullDevice_ < 0)
      ThrowICDException("The null device \"%s\" cannot be written: %s.", module_, os::kNullDevice,
                        std::strerror(errno));
    return nullDevice_;
  }

  const bool preview_;
  std::optional<OpenWriters> writers_;  // a format that writes in place: its output is the null device
  int nullDevice_ = -1;                 // a staged format's output
};

}  // namespace

void SetRunBlockSizes(const RunBlockSizes& sizes) { blockSizes = sizes; }

const RunBlockSizes& CurrentRunBlockSizes() { return blockSizes; }

RunFiles::RunFiles(FormatRun& format, const RunSetup& setup, bool writes)
    : format_(format), setup_(setup), module_(format.Module()),
      review_(setup.purpose.kind == RunKind::kPreview ? ReviewTarget{} : setup.review, writes, format.Module()) {}

std::unique_ptr<RunFiles> ChooseRunFiles(FormatRun& format, const RunSetup& setup) {
  if (setup.purpose.kind != RunKind::kConvert) return std::make_unique<NoRunFiles>(format, setup);
  if (format.WritesInPlace()) return std::make_unique<InPlaceRunFiles>(format, setup);
  return std::make_unique<StagedRunFiles>(format, setup);
}
