/*
 * Opens a sink on the staged path and finishes it, choosing gzip from the output's own name.
 */
#include "formats/common/StagedOutput.h"

#include "engine/ICDException.h"

bool NamesGzipFile(std::string_view name) {
  return name.size() >= 3 && name[name.size() - 3] == '.' && (name[name.size() - 2] | 0x20) == 'g' &&
         (name[name.size() - 1] | 0x20) == 'z';
}

void OpenStagedOutput(ByteSink& sink, const OutputTarget& target, const char* module) {
  if (!sink.Open(target.staged, NamesGzipFile(target.name)))
    ThrowICDException("Output File \"%s\" cannot be written: %s.", module, target.name, sink.Error().c_str());
}

bool FinishStagedOutput(ByteSink& sink, RunCounts& counts, std::string& why) {
  // Set before Finish, so the count stands even when finishing fails and false is returned.
  counts.written = counts.read;
  const bool complete = sink.Finish();
  why = sink.Error();
  return complete;
}
