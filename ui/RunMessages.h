// The texts a run from the window shows while it works (in its progress
// window) and when it was cancelled.
#pragma once

#include <cstdint>
#include <string>

// A whole number with its thousands grouped: 1234567 as "1,234,567".
std::string GroupedNumber(std::int64_t number);

// "Converting... 12,345 records read, 40 % of the input": the share when it
// is known (percent 0 to 100), else the records alone.
std::string ProgressText(std::int64_t records, int percent);

// Shown once Cancel was pressed, until the run has stopped.
inline constexpr const char* kStoppingText = "Cancelling: the run stops after the record it is on...";

// Why one partial file of a cancelled run could not be removed, if it could not.
struct PartialFileLeft {
  const char* field;     // "Output File" or "Report File"
  std::string name;
  std::string problem;   // empty when the file was removed
};

// "Cancelled after 12,345 records." and, on a second line, that the partial
// output and report were removed, or which of them could not be and why.
std::string CancelledText(std::int64_t records, const PartialFileLeft& output, const PartialFileLeft& report);

// "Cancelled after 12,345 records." for a run that puts its files in place
// only when it completes: nothing was written, earlier files are unchanged.
std::string CancelledStagedText(std::int64_t records);
