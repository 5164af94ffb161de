// Wrapper: converts one whole input file of fixed-length ICD-O-2 records into
// an output file and writes the eight-count report, in a single pass.
//
// It takes the window's field texts as they stand (numbers as decimal text,
// 1-based columns, "0" for an optional column not wanted) and returns 0 when
// the run completes. Files are read and written with Windows text-mode rules
// on every OS (see platform/text).
//
// A run that cannot be sound is refused with ICDException before any output
// or report file is created or emptied: the input cannot be opened, the
// output or report cannot be created or is the input, output and report are
// the same file, or the lengths and columns do not fit (see RunLayout.h).
// A failure to read the input to its end or to write the output or report
// never ends in success: the report is finished when it can be, then
// ICDException says how many records were not written. An engine error
// (a record whose ICD-O-3 histology field holds a NUL) leaves the records
// written before it in the output and the report empty. Every ICDException
// that leaves Wrapper carries the call-path entry "Wrapper() of Cwrapper".
//
// Memory does not grow with the input: a block per file (the output's holds
// at least one record), one spare record and a fixed memory of engine answers
// are allocated per run, nothing per record.
#ifndef ICD_BATCH_WRAPPER_H
#define ICD_BATCH_WRAPPER_H

#include <cstdint>

#include "batch/ConversionRun.h"
#include "batch/ICDException.h"
#include "batch/RunObserver.h"
#include "batch/RunReport.h"

// Optional: the records of a run that a person must review go to `sink`, each
// named by up to two ID fields of its input record. When `file` names the
// review file, the run stages it with its other files and puts it in place
// only when the run succeeds (ConversionRun.h); `optional` marks a list nobody
// asked for by name, whose failure does not fail the run. Columns and lengths
// are texts as the window passes them ("0" leaves a field out); they are
// checked with the run's other columns, before any file is touched
// (RecordIdColumns.h).
struct RunReviewRequest : ReviewTarget {
  const char* idCol = "0";
  const char* idLength = "0";
  const char* id2Col = "0";
  const char* id2Length = "0";
};

int Wrapper(const char* inputFile, const char* outputFile, const char* reportFile, const char* inLength,
            const char* outLength, const char* siteCol, const char* histCol, const char* behCol,
            const char* icd3HistCol, const char* icd3BehCol, bool onlyIfBlank, const char* conversionCol,
            const char* flagsCol, RunObserver* observer = nullptr, const RunReviewRequest* review = nullptr);

// Wrapper's run, returning its counts and whether its review file is in place;
// or, as `purpose` asks, a run that writes nothing (ConversionRun.h), whose
// watcher sees each record's bytes as read.
RunResult ConvertFixedWidth(const char* inputFile, const char* outputFile, const char* reportFile,
                            const char* inLength, const char* outLength, const char* siteCol, const char* histCol,
                            const char* behCol, const char* icd3HistCol, const char* icd3BehCol, bool onlyIfBlank,
                            const char* conversionCol, const char* flagsCol, RunObserver* observer,
                            const RunReviewRequest* review, const RunPurpose& purpose = {});

#endif  // ICD_BATCH_WRAPPER_H
