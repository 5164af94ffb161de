// RunConversion: the one run skeleton that every record format runs in. A
// format (FormatRun.h) supplies only how to read its input and write its
// records; where the run's files go is one object chosen for the run
// (RunFiles.h: in place, staged, or nowhere), the review list's life another
// (RunReviewList.h). The skeleton keeps the order of the steps, the same for
// every format:
//
// 1. the format's options checked; the input opened and identified;
// 2. the files the run writes refused when they cannot be sound (an output,
//    report or review list that is the input, output and report one file, a
//    review list that is one of them, by identity whatever the spelling; a
//    missing folder; another run writing any of them), then opened, claimed
//    or staged, before any is changed (RunFiles::Open);
// 3. what precedes the first record read; the output begun;
// 4. the records converted, the observer asked for progress and a stop after
//    each call of the format (up to 1024 records of a record format, a block
//    of the input for NAACCR XML) and while a read waits;
// 5. the end of the input checked, and the input identified again (a file
//    rewritten, truncated, appended to or replaced while it was read fails
//    the run); a stop asked for by now ends the run before anything is put
//    in place (RunStopped);
// 6. the report written and the files finished or put in place.
//
// A run may also be made to write nothing (RunPurpose): a dry run reads and
// converts the whole input as a run does, with the same refusals of the
// options, the input and the files it would write (those that need no file
// changed), and gives the counts and the records it would list, but creates,
// empties or replaces no file, not even a temporary one; a preview reads only
// the first records (and no further than the block that holds the last of
// them), shows each to a watcher and stops, without looking at the files a
// run would write. Their records go through the same core and the same
// format code as a run's; what a format writes goes to the system's null
// device.
//
// Every ICDException (and RunStopped) that leaves carries the format's
// call-path entry.
#ifndef ICD_BATCH_CONVERSIONRUN_H
#define ICD_BATCH_CONVERSIONRUN_H

#include "batch/FormatRun.h"
#include "batch/RunObserver.h"
#include "batch/RunReport.h"
#include "batch/RunReviewList.h"

// What a run is made for.
enum class RunKind {
  kConvert,  // writes the output, the report and the review list
  kDryRun,   // the whole input, nothing written: the counts, and the records it would list
  kPreview,  // the first records only, each to the watcher; nothing written or checked of the written files
};

struct RunPurpose {
  RunKind kind = RunKind::kConvert;
  std::int64_t records = 0;          // a preview: how many records it reads at most (at least 1)
  RecordWatcher* watcher = nullptr;  // sees every record read, if any
};

struct RunSetup {
  const char* input = "";
  const char* output = "";
  const char* report = "";
  ReviewTarget review;
  bool onlyIfBlank = false;
  RunObserver* observer = nullptr;
  RunPurpose purpose;
};

struct RunResult {
  RunCounts counts;
  bool reviewWritten = false;  // the review file is in place, whole
};

RunResult RunConversion(FormatRun& format, const RunSetup& setup);

#endif  // ICD_BATCH_CONVERSIONRUN_H
