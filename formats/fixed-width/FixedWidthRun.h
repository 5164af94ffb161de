// ConvertFixedWidth: the run of fixed-width records — records of a fixed
// length read with Windows text-mode rules, the new codes, flags and
// conversion mark laid over each record at the columns given, the output and
// the report written in place as the records are converted.
//
// The options are the window's field texts as they stand: numbers as decimal
// text read leniently, 1-based columns, "0" for an optional column not
// wanted. CheckFixedWidthOptions refuses lengths and columns that do not fit
// (RunLayout.h, RecordIdColumns.h) before any file is looked at; the run
// makes the same check first. Every ICDException either raises carries the
// call-path entry "Wrapper() of Cwrapper".
//
// Memory does not grow with the input: a block per file (the output's holds
// at least one record), one spare record and a fixed memory of engine answers
// are allocated per run, nothing per record.
#ifndef ICD_FORMATS_FIXEDWIDTH_FIXEDWIDTHRUN_H
#define ICD_FORMATS_FIXEDWIDTH_FIXEDWIDTHRUN_H

#include <string>

#include "batch/ConversionRun.h"

struct FixedWidthOptions {
  std::string input, output, report;
  std::string inLength, outLength;
  std::string siteCol, histCol, behCol;
  std::string icd3HistCol, icd3BehCol;
  std::string conversionCol = "0", flagsCol = "0";
  // The fields that name a record in the review list and a preview.
  std::string idCol = "0", idLength = "0", id2Col = "0", id2Length = "0";
  bool onlyIfBlank = false;
};

void CheckFixedWidthOptions(const FixedWidthOptions& options);

// The run, returning its counts and whether its review file is in place; or,
// as `purpose` asks, a run that writes nothing (batch/ConversionRun.h), whose
// watcher sees each record's bytes as read.
RunResult ConvertFixedWidth(const FixedWidthOptions& options, const ReviewTarget& review = {},
                            RunObserver* observer = nullptr, const RunPurpose& purpose = {});

#endif  // ICD_FORMATS_FIXEDWIDTH_FIXEDWIDTHRUN_H
