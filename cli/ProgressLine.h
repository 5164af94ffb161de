// ProgressLine: a run watcher that draws "Converting... NN%" (percent of the
// input's bytes) on one line of a terminal and keeps the run's counts.
//
// It draws only when enabled (standard error is a terminal) and the input is
// large, redraws only when the percent changes, and Clear removes the line
// so that the report or an error message starts on a clean line.
#ifndef ICD_CLI_PROGRESSLINE_H
#define ICD_CLI_PROGRESSLINE_H

#include <cstdint>
#include <cstdio>

#include "batch/RunObserver.h"

class ProgressLine : public RunObserver {
 public:
  // Inputs smaller than this finish too soon to need a progress line.
  static constexpr std::uint64_t kLargeInput = 32u << 20;

  ProgressLine(std::FILE* terminal, bool enabled) : terminal_(terminal), enabled_(enabled) {}

  void Progress(std::uint64_t bytesRead, std::uint64_t bytesTotal) override;
  void Finished(const RunCounts& counts) override;
  void Clear();

  const RunCounts& Counts() const { return counts_; }

 private:
  std::FILE* terminal_;
  bool enabled_;
  bool shown_ = false;
  int percent_ = -1;
  RunCounts counts_;
};

#endif  // ICD_CLI_PROGRESSLINE_H
