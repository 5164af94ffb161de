/*
 * Progress redraws one terminal line in place, and Finished stores the counts, then wipes it.
 */
#include "cli/ProgressLine.h"

#include "platform/text/ConsoleOutput.h"

void ProgressLine::Progress(std::uint64_t bytesRead, std::uint64_t bytesTotal) {
  if (!enabled_ || bytesTotal < kLargeInput) return;
  // Clamped, so reading past the total still shows 100.
  const int percent = static_cast<int>(std::min<std::uint64_t>(bytesRead, bytesTotal) * 100 / bytesTotal);
  if (percent == percent_) return;
  percent_ = percent;
  Print(terminal_, "\rConverting... %3d%%", percent);
  std::fflush(terminal_);
  shown_ = true;
}

void ProgressLine::Finished(const RunCounts& counts) {
  counts_ = counts;
  Clear();
}

void ProgressLine::Clear() {
  if (!shown_) return;
  // Twenty blanks cover the 18 characters of "Converting... 100%".
  Print(terminal_, "\r%*s\r", 20, "");
  std::fflush(terminal_);
  shown_ = false;
}
