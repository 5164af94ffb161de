// RunConversion: the one run skeleton that every record format runs in. A
// format (FormatRun.h) supplies only how to read its input and write its
// records; the skeleton owns everything around them, the same for every
// format:
//
// - the input: opened by the format, identified at the start and again at
//   the end (a file rewritten, truncated, appended to or replaced while it
//   was read fails the run), and read to its end without a failure;
// - the files the run writes, refused before any is changed when they cannot
//   be sound: an output, report or review list that is the input, output and
//   report one file, a review list that is one of them (by identity, whatever
//   the spelling; two names of files that do not exist yet compare as
//   absolute paths), a missing folder, another run writing the same file;
// - stop requests (a signal, the window's Cancel, through the observer):
//   asked every 1024 records at most, while a read waits, and once more before
//   anything is put in place (RunStopped);
// - the report, and one commit.
//
// A format that writes in place (fixed-width records) keeps that way: output
// and report are emptied once the checks pass, records are written as they
// are converted, a stopped run leaves whole records and an empty report, and
// a write failure still finishes the report. Every other format's output and
// report are staged beside their targets and renamed into place only when the
// whole run has succeeded. The review list is staged for every format (a list
// to a pipe or a device is written straight to it): a run that does not
// succeed leaves an older list exactly as it was.
//
// A run may also be made to write nothing (RunPurpose): a dry run reads and
// converts the whole input as a run does, with the same refusals of the
// options, the input and the files it would write (those that need no file
// changed), and gives the counts and the records it would list, but creates,
// empties or replaces no file, not even a temporary one; a preview reads only
// the first records, shows each to a watcher and stops, without looking at
// the files a run would write. Their records go through the same core and the
// same format code as a run's; what a format writes goes to the system's null
// device.
//
// Every ICDException (and RunStopped) that leaves carries the format's
// call-path entry.
#ifndef ICD_BATCH_CONVERSIONRUN_H
#define ICD_BATCH_CONVERSIONRUN_H

#include "batch/FormatRun.h"
#include "batch/RunObserver.h"
#include "batch/RunReport.h"

// Where a run lists its records for review: `sink` receives them; when `file`
// names a file, the run stages it and hands the sink the path to write
// (ReviewSink::Begin). An `optional` list is one nobody asked for by name (the
// window's own): when it cannot be written, the run goes on without it.
struct ReviewTarget {
  ReviewSink* sink = nullptr;
  const char* file = nullptr;
  bool optional = false;
};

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
