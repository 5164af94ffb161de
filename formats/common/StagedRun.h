// StagedRun: what the runs of the added record formats share around their
// files, so that every format refuses the same unsound runs with the same
// words and writes its report the same way.
//
// - RefuseFileClashes: an output or report that is the input file, or an
//   output that is also the report, whatever the spelling of their paths
//   (links included; two names of files that do not exist yet compare as
//   absolute paths).
// - StageFile: makes the staged file beside a target, refusing a target that
//   is not a plain file (a device, a pipe or a folder, which the final rename
//   would replace), a folder that does not exist and a file that may not be
//   written.
// - WriteStagedReport: the eight-count report, with Windows text-mode line
//   ends as the fixed-width run writes it.
// - CommitStaged: puts a staged file in place.
//
// Each raises ICDException of the module given, before anything is written
// for the first two.
#ifndef ICD_FORMATS_COMMON_STAGEDRUN_H
#define ICD_FORMATS_COMMON_STAGEDRUN_H

#include "batch/RunReport.h"
#include "formats/common/StagedFile.h"
#include "platform/text/FileIdentity.h"

void RefuseFileClashes(const FileIdentity& input, const char* outputFile, const char* reportFile,
                       const char* module);
void StageFile(StagedFile& file, const char* field, const char* name, const char* module);
void WriteStagedReport(const StagedFile& file, const RunCounts& counts, const char* reportFile, const char* module);
void CommitStaged(StagedFile& file, const char* field, const char* name, const char* module);

// True when the name ends in ".gz" (any letter case): such an output is written as gzip.
bool NamesGzipFile(const char* name);

#endif  // ICD_FORMATS_COMMON_STAGEDRUN_H
