// StagedOutput: how the formats that stage their output (every format but
// fixed-width records) open and finish it for the run skeleton. The output
// is written to the staged file the run made, packed as gzip when the output's
// own name ends in ".gz" (any letter case), and every record read is in it once
// it is finished.
#ifndef ICD_FORMATS_COMMON_STAGEDOUTPUT_H
#define ICD_FORMATS_COMMON_STAGEDOUTPUT_H

#include <string>
#include <string_view>

#include "batch/FormatRun.h"
#include "formats/common/ByteSink.h"

bool NamesGzipFile(std::string_view name);

// Opens sink on the staged file; raises ICDException of `module` naming the output.
void OpenStagedOutput(ByteSink& sink, const OutputTarget& target, const char* module);

// Finishes the sink (FormatRun::FinishOutput).
bool FinishStagedOutput(ByteSink& sink, RunCounts& counts, std::string& why);

#endif  // ICD_FORMATS_COMMON_STAGEDOUTPUT_H
