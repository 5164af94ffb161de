// RunBlockSizes: the block sizes of a run's reads of its input (every
// format: the most one read of the file takes) and of the fixed-width
// writer. Tests and fuzzing make them small so that a small input crosses
// many block edges, and a failed read can fall inside a record; 0 means the
// default. The writer's block always holds at least one output record and
// its line end.
#ifndef ICD_BATCH_RUNBLOCKSIZES_H
#define ICD_BATCH_RUNBLOCKSIZES_H

#include <cstddef>

struct RunBlockSizes {
  std::size_t input = 0;
  std::size_t output = 0;
};
void SetRunBlockSizes(const RunBlockSizes& sizes);
const RunBlockSizes& CurrentRunBlockSizes();

#endif  // ICD_BATCH_RUNBLOCKSIZES_H
