#include "batch/ConversionRun.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "batch/ICDException.h"
#include "batch/RunFiles.h"
#include "batch/StagedFile.h"
#include "batch/UnwritableFile.h"
#include "OsFile.h"
#include "OsError.h"
#include "OsNullDevice.h"
#include "platform/text/TextWriter.h"

namespace {

// A stop and the observer are looked at after this many records at most.
constexpr std::int64_t kRecordsBetweenChecks = 1024;
constexpr std::uint64_t kProgressStep = 4 << 20;  // bytes of input between progress calls
constexpr std::size_t kReportBlockSize = 4096;     // the report is ten short lines

// The same path, however it is spelled, for files that do not exist yet.
std::string Canonical(const char* path) {
  std::error_code ignored;
  const std::filesystem::path utf8(std::u8string(path, path + std::strlen(path)));
  const std::u8string canonical =
      std::filesystem::weakly_canonical(std::filesystem::absolute(utf8, ignored), ignored).u8string();
  return std::string(canonical.begin(), canonical.end());
}

// A file the run reads or writes, as the user named it, for the refusals.
struct NamedFile {
  const char* field;  // "Input File", "Output File", ...
  const char* name;
  FileIdentity identity;  // known when the file exists
};

// Two files are one when both exist and are one plain file (devices and
// pipes are shared by nature), or when neither exists yet and their names
// lead to the same place.
bool SameFile(const NamedFile& a, const NamedFile& b) {
  if (a.identity.known && b.identity.known) return a.identity.regular && a.identity.SameFileAs(b.identity);
  return !a.identity.known && !b.identity.known && Canonical(a.name) == Canonical(b.name);
}

NamedFile Named(const char* field, const char* name) { return {field, name, IdentityOfPath(name)}; }

bool IsFolder(const char* name) {
  os::FileStatus status;
  return os::StatusOfPath(name, status) && status.folder;
}

// True when the folder a file of that name would be made in exists.
bool FolderExists(const char* name) {
  std::filesystem::path folder = std::filesystem::path(std::u8string(name, name + std::strlen(name))).parent_path();
  if (folder.empty()) folder = ".";
  const std::u8string utf8 = folder.u8string();
  return IsFolder(std::string(utf8.begin(), utf8.end()).c_str());
}

// Refuses a written file that is the input, or that is another written file.
// `written` in the order output, report, review list (absent ones left out).
void RefuseClashes(const NamedFile& input, const NamedFile* written, std::size_t count, const char* module) {
  for (std::size_t i = 0; i < count; ++i)
    if (SameFile(written[i], input))
      ThrowICDException("%s \"%s\" is the Input File; the run would destroy its own input.", module,
                        written[i].field, written[i].name);
  for (std::size_t i = 1; i < count; ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (SameFile(written[i], written[j])) {
        const bool review = std::strcmp(written[i].field, "Review File") == 0;
        if (review)
          ThrowICDException("Review File \"%s\" is also the %s; the review list would overwrite it.", module,
                            written[i].name, written[j].field);
        ThrowICDException("%s \"%s\" is also the %s; the report would overwrite the output.", module,
                          written[j].field, written[j].name, written[i].field);
      }
}

std::string CreateFailure(int number) {
  return number == ENOENT ? "the folder does not exist" : os::ErrnoText(number);
}

// Makes the staged file of a target, refusing a target that is not a plain
// file (the rename into its place would replace a device, a pipe or a folder).
void Stage(StagedFile& file, const NamedFile& target, const char* module) {
  if (target.identity.known && !target.identity.regular)
    ThrowICDException("%s \"%s\" is not a plain file: the run writes a new file beside it and renames it into "
                      "its place, which would replace a device, a pipe or a folder.",
                      module, target.field, target.name);
  if (file.Create(target.name)) return;
  const int number = errno;
  RefuseToCreate(target.field, target.name, number, CreateFailure(number), module);
}

// What a run that writes nothing can tell of a file it would write without
// changing any: a staged target that is not a plain file, a folder, a
// missing folder.
void RefuseUnwritable(const NamedFile& target, bool staged, const char* module) {
  if (staged && target.identity.known && !target.identity.regular)
    ThrowICDException("%s \"%s\" is not a plain file: the run writes a new file beside it and renames it into "
                      "its place, which would replace a device, a pipe or a folder.",
                      module, target.field, target.name);
  if (target.identity.known && IsFolder(target.name))
    ThrowICDException("%s \"%s\" cannot be created: %s.", module, target.field, target.name, std::strerror(EISDIR));
  if (!target.identity.known && !FolderExists(target.name))
    ThrowICDException("%s \"%s\" cannot be created: %s.", module, target.field, target.name,
                      CreateFailure(ENOENT).c_str());
}

// One run: the skeleton's steps, in order, around one format.
class ConversionRun {
 public:
  ConversionRun(FormatRun& format, const RunSetup& setup)
      : format_(format), setup_(setup), module_(format.Module()), inPlace_(format.WritesInPlace()),
        kind_(setup.purpose.kind), writes_(kind_ == RunKind::kConvert),
        core_(setup.onlyIfBlank, kind_ == RunKind::kPreview ? nullptr : setup.review.sink) {
    core_.SetWatcher(setup.purpose.watcher);
  }
  ~ConversionRun() {
    if (nullDevice_ >= 0) os::CloseFile(nullDevice_);
  }
  ConversionRun(const ConversionRun&) = delete;
  ConversionRun& operator=(const ConversionRun&) = delete;

  RunResult Run() {
    format_.CheckOptions();
    OpenInput();
    if (kind_ != RunKind::kPreview) OpenWrittenFiles();
    BlamingAChangedInput([&] { format_.ReadPrologue(); });
    StartWriting();
    ConvertRecords();
    if (kind_ == RunKind::kPreview) return EndPreview();
    EndChecks();
    FinishFiles();
    if (setup_.observer != nullptr) setup_.observer->Finished(result_.counts);
    return result_;
  }

  // After a stop: an in-place output keeps the records handled, each whole,
  // and an empty report; staged files are dropped with this object. When a
  // stop ended a wait to write the output, the records that reached it are
  // the ones the stop leaves.
  void KeepWholeRecords(const RunStopped& stopped) {
    format_.Input().Close();
    if (!inPlace_) return;
    if (!outputBegun_ || outputFinished_ || !writes_) {
      files_.CloseAll();
      return;
    }
    std::string why;
    const bool outputComplete = FinishOutput(why);
    files_.report.Close();
    if (outputComplete) return;
    if (format_.OutputInterrupted()) throw RunStopped(result_.counts.written, module_);
    ThrowICDException("The run was stopped after %lld records; %lld of them could not be written to the Output File "
                      "\"%s\": %s.",
                      module_, static_cast<long long>(stopped.RecordsHandled()),
                      static_cast<long long>(stopped.RecordsHandled() - result_.counts.written), setup_.output,
                      why.c_str());
  }

  void CloseAll() {
    format_.Input().Close();
    if (inPlace_) files_.CloseAll();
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
      ThrowICDException(inPlace_ ? "Input File \"%s\" changed while it was read; the output mixes two versions of it "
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
  }

  bool ListsToFile() const { return setup_.review.sink != nullptr && setup_.review.file != nullptr; }

  // Opens (in place) or stages everything the run writes, after the refusals;
  // a run that writes nothing only refuses what it can without a change.
  void OpenWrittenFiles() {
    const bool opensInPlace = inPlace_ && writes_;
    if (opensInPlace) {
      PrepareInPlaceFiles();
      files_.Open(setup_.output, setup_.report, module_);
    }
    const NamedFile input{"Input File", setup_.input, inputAtOpen_};
    NamedFile written[3] = {
        {"Output File", setup_.output, opensInPlace ? files_.output.Identity() : IdentityOfPath(setup_.output)},
        {"Report File", setup_.report, opensInPlace ? files_.report.Identity() : IdentityOfPath(setup_.report)}};
    std::size_t count = 2;
    if (ListsToFile()) written[count++] = Named("Review File", setup_.review.file);
    if (!writes_) {
      RefuseClashes(input, written, count, module_);
      for (std::size_t i = 0; i < count; ++i)
        if (i < 2 || !setup_.review.optional) RefuseUnwritable(written[i], !inPlace_ && i < 2, module_);
      return;
    }
    try {
      RefuseClashes(input, written, count, module_);
      if (inPlace_) {
        files_.Claim(setup_.output, setup_.report, module_);
      } else {
        Stage(stagedOutput_, written[0], module_);
        Stage(stagedReport_, written[1], module_);
      }
      if (ListsToFile()) OpenReviewFile(written[2]);
    } catch (ICDException&) {
      if (inPlace_) files_.Discard();
      throw;
    }
  }

  // Before the in-place files are opened: the output's block holds a record,
  // and a pipe's reader is waited for as long as no stop comes.
  void PrepareInPlaceFiles() {
    const std::size_t block = format_.OutputBlockSize();
    if (block != 0) files_.output.SetBlockSize(block);
    files_.report.SetBlockSize(kReportBlockSize);
    if (RunObserver* observer = setup_.observer)
      for (TextWriter* file : {&files_.output, &files_.report})
        file->SetStopCheck([observer] { return observer->StopRequested(); });
  }

  // A run that writes nothing hands a staged format the null device.
  int NullDevice() {
    os::OpenMode mode;
    mode.write = true;
    mode.writeOnly = true;
    nullDevice_ = os::OpenFile(os::kNullDevice, mode);
    if (nullDevice_ < 0)
      ThrowICDException("The null device \"%s\" cannot be written: %s.", module_, os::kNullDevice,
                        std::strerror(errno));
    return nullDevice_;
  }

  // The review list is staged, unless it goes to a pipe or a device.
  void OpenReviewFile(const NamedFile& list) {
    if (list.identity.known && !list.identity.regular) {
      reviewPath_ = list.name;
      return;
    }
    if (stagedReview_.Create(list.name)) {
      reviewStaged_ = true;
      reviewPath_ = stagedReview_.TemporaryPath();
      return;
    }
    if (setup_.review.optional) {
      reviewDropped_ = true;
      return;
    }
    const int number = errno;
    RefuseToCreate("Review File", list.name, number, CreateFailure(number), module_);
  }

  // From here on, the run changes files: an in-place output and report are
  // emptied, the review list and the output begin. A run that writes nothing
  // writes to the null device.
  void StartWriting() {
    if (inPlace_ && writes_) files_.Empty(setup_.output, setup_.report, module_);
    if (inPlace_ && !writes_) {
      PrepareInPlaceFiles();
      if (!files_.output.Open(os::kNullDevice))
        ThrowICDException("The null device \"%s\" cannot be written: %s.", module_, os::kNullDevice,
                          files_.output.Error().c_str());
    }
    BeginReview();
    OutputTarget target;
    target.name = setup_.output;
    if (inPlace_)
      target.inPlace = &files_.output;
    else
      target.staged = writes_ ? stagedOutput_.Descriptor() : NullDevice();
    format_.BeginOutput(target);
    outputBegun_ = true;
  }

  void BeginReview() {
    if (setup_.review.sink == nullptr || kind_ == RunKind::kPreview) return;
    if (reviewDropped_) {
      core_.StopListing();
      return;
    }
    if (!ListsToFile()) {
      setup_.review.sink->Begin(nullptr, -1);
      return;
    }
    try {
      setup_.review.sink->Begin(writes_ ? reviewPath_.c_str() : os::kNullDevice,
                                writes_ && reviewStaged_ ? stagedReview_.Descriptor() : -1);
    } catch (ICDException&) {
      if (!setup_.review.optional) throw;
      DropReview();
    }
  }

  void DropReview() {
    reviewDropped_ = true;
    core_.StopListing();
  }

  // A preview reads no record beyond the ones it shows.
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
  // ends the run before anything is put in place.
  void EndChecks() {
    RunInput& input = format_.Input();
    if (!input.Failed()) BlamingAChangedInput([&] { format_.EndInput(); });
    RefuseAChangedInput();
    if (input.Failed() && (!inPlace_ || !writes_))
      ThrowICDException("Input File \"%s\" could not be read to its end: %s.", module_, setup_.input,
                        input.Error().c_str());
    if (setup_.observer != nullptr && setup_.observer->StopRequested())
      throw RunStopped(result_.counts.read, module_);
  }

  void FinishFiles() {
    format_.Input().Close();
    if (!writes_)
      FinishWritingNothing();
    else if (inPlace_)
      FinishInPlace();
    else
      FinishStaged();
  }

  // The output went to the null device, which takes every byte; the review
  // list too, counting its records.
  void FinishWritingNothing() {
    std::string why;
    if (!format_.FinishOutput(result_.counts, why))
      ThrowICDException("The null device \"%s\" could not be written: %s.", module_, os::kNullDevice, why.c_str());
    EndReview();
  }

  // The records shown; the rest of the input is not read, so it is neither
  // checked nor waited for.
  RunResult EndPreview() {
    format_.Input().Close();
    result_.counts = core_.Counts();
    std::string why;
    format_.FinishOutput(result_.counts, why);  // the null device: nothing to keep
    return result_;
  }

  // The output and report as they stand; a write failure finishes the report
  // when it can and then fails the run, saying how many records are missing.
  void FinishInPlace() {
    std::string why;
    const bool outputComplete = FinishOutput(why);
    if (!outputComplete && format_.OutputInterrupted()) throw RunStopped(result_.counts.written, module_);
    const std::string report = FormatReport(result_.counts);
    files_.report.Write(report.data(), report.size());
    files_.report.EndUnit();  // one unit: a report that cannot be written whole is left empty
    const bool reportComplete = files_.report.Close();
    RunCounts& counts = result_.counts;
    if (!outputComplete)
      ThrowICDException("%lld of %lld records could not be written to the Output File \"%s\": %s.%s", module_,
                        static_cast<long long>(counts.read - counts.written), static_cast<long long>(counts.read),
                        setup_.output, why.c_str(),
                        reportComplete ? " The report counts them as not written." : " The report could not be written either.");
    if (!reportComplete)
      ThrowICDException("Report File \"%s\" could not be written: %s.", module_, setup_.report,
                        files_.report.Error().c_str());
    RunInput& input = format_.Input();
    if (input.Failed())
      ThrowICDException("Input File \"%s\" could not be read to its end: %s. The report counts the %lld records read "
                        "before the failure.",
                        module_, setup_.input, input.Error().c_str(), static_cast<long long>(counts.read));
    EndReview();
    CommitReview();
  }

  bool FinishOutput(std::string& why) {
    outputFinished_ = true;
    return format_.FinishOutput(result_.counts, why);
  }

  void FinishStaged() {
    std::string why;
    if (!FinishOutput(why))
      ThrowICDException("Output File \"%s\" could not be written: %s.", module_, setup_.output, why.c_str());
    WriteStagedReport();
    EndReview();
    CommitTogether();
  }

  // Output, report and review list in place as one: all new, or all as they were.
  void CommitTogether() {
    StagedFile* files[] = {&stagedOutput_, &stagedReport_, &stagedReview_};
    const char* fields[] = {"Output File", "Report File", "Review File"};
    const char* names[] = {setup_.output, setup_.report, setup_.review.file};
    // A list nobody asked for by name does not hold the run's own files back.
    const bool together = ListsToFile() && !reviewDropped_ && reviewStaged_ && !setup_.review.optional;
    std::size_t failed = 0;
    if (!StagedFile::CommitTogether(std::span<StagedFile* const>(files, together ? 3 : 2), &failed))
      ThrowICDException("%s \"%s\" could not be put in place: %s; no file was changed.", module_, fields[failed],
                        names[failed], os::ErrnoText(errno).c_str());
    if (together)
      result_.reviewWritten = true;
    else
      CommitReview();
  }

  void WriteStagedReport() {
    TextWriter writer(kReportBlockSize);
    const std::string report = FormatReport(result_.counts);
    writer.OpenDescriptor(stagedReport_.Descriptor());
    writer.Write(report.data(), report.size());
    if (!writer.Close())
      ThrowICDException("Report File \"%s\" could not be written: %s.", module_, setup_.report, writer.Error().c_str());
  }

  void EndReview() {
    if (setup_.review.sink == nullptr || reviewDropped_) return;
    try {
      setup_.review.sink->End();
    } catch (ICDException&) {
      if (!setup_.review.optional) throw;
      DropReview();
    }
  }

  void CommitReview() {
    if (!ListsToFile() || reviewDropped_) return;
    if (reviewStaged_ && !stagedReview_.Commit()) {
      if (setup_.review.optional) return;
      ThrowICDException("Review File \"%s\" could not be put in place: %s.", module_, setup_.review.file,
                        os::ErrnoText(errno).c_str());
    }
    result_.reviewWritten = true;
  }

  FormatRun& format_;
  const RunSetup& setup_;
  const char* module_;
  const bool inPlace_;
  const RunKind kind_;
  const bool writes_;  // a run that writes its files (not a dry run or a preview)
  RecordRun core_;
  FileIdentity inputAtOpen_;
  InPlaceFiles files_;                                   // in place: output and report
  StagedFile stagedOutput_, stagedReport_, stagedReview_;  // staged: not yet in place
  std::string reviewPath_;                               // where the review sink writes
  bool outputBegun_ = false;
  bool outputFinished_ = false;
  bool reviewStaged_ = false;
  bool reviewDropped_ = false;
  RunResult result_;
  int nullDevice_ = -1;  // a dry run's staged output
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
      run.KeepWholeRecords(stopped);
      throw;
    } catch (ICDException&) {
      run.CloseAll();
      throw;
    }
  } catch (ICDException& error) {
    error.AddCallPath(format.Function(), format.Module(), nullptr);
    throw;
  }
}
