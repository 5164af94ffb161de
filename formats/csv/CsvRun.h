// ConvertCsv: converts a file of delimited text (comma, semicolon or tab
// separated, with a header row of column names) whose records carry ICD-O-2
// codes, writing the ICD-O-3 codes into the columns named for them, and
// writes the eight-count report.
//
// Each record goes through the run core every format shares (batch/RecordRun.h):
// the only-if-blank rule, the engine, the counts and the review list. Codes
// are read as formats/csv/CodeForms.h says, columns chosen as
// formats/csv/CsvColumns.h says. A recoded record receives its ICD-O-3
// histology and behavior, its flags (when a flags column is named) and, when
// its new histology is not "9999", the converted mark "1" (a record recoded
// to "9999" keeps its mark field as it was). A record passed through by the
// only-if-blank rule is written as it was read. Empty lines are copied as they are and are not records.
//
// The output holds every byte of the input that the run does not change:
// the byte-order mark, quoting, separators and line ends (formats/csv/CsvRowWriter.h).
// Output and report are written beside their targets and put in place only
// when the whole run succeeds: a run that fails or is stopped leaves no
// partial output and older files untouched. A gzip input is unpacked as it is
// read, and an output whose name ends in ".gz" is written as gzip, as in the
// NAACCR XML run.
//
// A run that cannot be sound is refused with ICDException before anything is
// written: an input that cannot be opened, an output or report that cannot
// be made, is not a plain file or would replace the input, output and report
// the same file, a separator that cannot be told, a header without the
// columns it needs (batch/ConversionRun.h). An
// input that breaks the rules of delimited text, or a row whose number of
// fields is not the header's, ends the run with ICDException naming the line;
// so does an input that changed while it was read.
// Every ICDException that leaves it carries the call-path entry
// "ConvertCsv() of CsvRun"; a stop asked by the observer raises RunStopped.
//
// Memory does not grow with the input: one read block (grown only for a
// longer row), one write block per file and a fixed memory of engine answers.
#ifndef ICD_FORMATS_CSV_CSVRUN_H
#define ICD_FORMATS_CSV_CSVRUN_H

#include <optional>
#include <string>

#include "batch/ConversionRun.h"
#include "formats/csv/CsvColumns.h"

struct CsvRunOptions {
  std::string input, output, report;
  std::optional<char> separator;  // told from the header row when not given
  CsvColumnNames columns;
  bool onlyIfBlank = false;
  bool conversionMark = true;  // false: no converted mark, even when one is named
};

// `purpose` may ask for a run that writes nothing (batch/ConversionRun.h).
RunResult ConvertCsv(const CsvRunOptions& options, const ReviewTarget& review = {}, RunObserver* observer = nullptr,
                     const RunPurpose& purpose = {});

#endif  // ICD_FORMATS_CSV_CSVRUN_H
