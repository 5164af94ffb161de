// InPlaceFiles: the output and report of a run that writes them in place
// (fixed-width records), opened so that a run that cannot be sound is refused
// before either is changed.
//
// Open creates a missing file and changes no existing one; Claim marks both
// as in use by this run until they are closed (another run writing either is
// refused); only Empty changes them. Each raises ICDException naming the
// field, the file and the reason; Discard then closes both and removes what
// Open created.
//
// RunBlockSizes: the block sizes of a run's reader and writer. Tests and
// fuzzing make them small so that a small input crosses many block edges; 0
// means the default. The writer's block always holds at least one output
// record and its line end.
#ifndef ICD_BATCH_RUNFILES_H
#define ICD_BATCH_RUNFILES_H

#include <cstddef>

#include "platform/text/TextWriter.h"

struct RunBlockSizes {
  std::size_t input = 0;
  std::size_t output = 0;
};
void SetRunBlockSizes(const RunBlockSizes& sizes);
const RunBlockSizes& CurrentRunBlockSizes();

struct InPlaceFiles {
  TextWriter output;
  TextWriter report;

  void Open(const char* outputName, const char* reportName, const char* module);
  void Claim(const char* outputName, const char* reportName, const char* module);
  void Empty(const char* outputName, const char* reportName, const char* module);
  void Discard();
  // Closes whichever files are open; what the output holds is kept.
  void CloseAll();
};

#endif  // ICD_BATCH_RUNFILES_H
