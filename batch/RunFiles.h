// RunFiles: where a run's files go, chosen once for the run, behind the run
// skeleton (ConversionRun.h):
//
// - in place (a format that writes in place, fixed-width records): output and
//   report are opened (a missing one created), checked and claimed before
//   either is changed, then emptied, and records are written as they are
//   converted; a stopped run leaves whole records and an empty report, and a
//   write failure still finishes the report;
// - staged (every other format): output and report are claimed and staged
//   beside their targets and put in place together with the review list
//   only when the whole run has succeeded;
// - nowhere (a dry run, a preview): the same refusals as a run's that need no
//   file changed (a preview makes none), and the format writes to the null
//   device; no file is created, emptied or replaced, not even a temporary one.
//
// Every way raises ICDException of the format's module naming the field and
// the file; the review list's life is RunReviewList's.
#ifndef ICD_BATCH_RUNFILES_H
#define ICD_BATCH_RUNFILES_H

#include <memory>

#include "batch/FormatRun.h"
#include "batch/RunReviewList.h"

struct RunSetup;
class RunStopped;

class RunFiles {
 public:
  virtual ~RunFiles() = default;

  // Once the input is open: refuses the files that cannot be sound and opens,
  // claims or stages them; nothing is changed yet.
  virtual void Open(const FileIdentity& input) = 0;
  // From here on the run changes files: where the format writes its output;
  // the review list begins.
  virtual OutputTarget Start(RecordRun& core) = 0;
  // After the end checks: the output finished (counts.written set), the
  // report written, and everything put in place as this way does.
  virtual void Finish(RecordRun& core, RunCounts& counts) = 0;
  // After a stop: what the files keep of the records handled; may raise
  // RunStopped or ICDException in its place.
  virtual void AfterStop(const RunStopped& stopped, RunCounts& counts) = 0;
  // After a failure: whatever is open is closed.
  virtual void AfterFailure() {}
  // True when the files change as the records are converted (in place): a
  // read failure then still finishes the report, and an input that changed
  // has left its mark in the output.
  virtual bool WritesAsItGoes() const { return false; }

  bool ReviewWritten() const { return review_.Written(); }

 protected:
  RunFiles(FormatRun& format, const RunSetup& setup, bool writes);

  FormatRun& format_;
  const RunSetup& setup_;
  const char* module_;
  RunReviewList review_;
};

// The way of a run of `format` made for setup.purpose.
std::unique_ptr<RunFiles> ChooseRunFiles(FormatRun& format, const RunSetup& setup);

#endif  // ICD_BATCH_RUNFILES_H
