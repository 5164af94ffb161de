// The texts a run from the window shows while it works (in its progress
// window) and when it was cancelled.
#pragma once

#include <cstdint>
#include <string>

// The only-if-blank check box as the window's messages name it.
inline constexpr const char* kOnlyIfBlankNamed = "\"Only recode if ICD-0-3 Histology field is blank filled\"";

// A whole number with its thousands grouped: 1234567 as "1,234,567".
std::string GroupedNumber(std::int64_t number);

// "Converting... 12,345 records read" (the progress window's bar shows the
// share of the input read beside it).
std::string ProgressText(std::int64_t records);

// Shown once Cancel was pressed, until the run has stopped.
inline constexpr const char* kStoppingText = "Cancelling: the run stops after the record it is on...";
// After a Cancel that came when the run was already putting its files in place.
inline constexpr const char* kFinishingText = "Too late to cancel: the run is putting its files in place...";

// Why Run starts nothing while a cancelled run has not stopped yet.
inline constexpr const char* kEarlierRunStillStoppingText =
    "The run cancelled before has not stopped yet: it still waits to read its Input File or write its files. "
    "Run again once it has stopped.";

// The line "Finished" adds when records need review: "412 records need
// review: see Review > Records for Review...", saying how many are listed
// when fewer than all are.
std::string ReviewNotice(std::int64_t needed, std::int64_t listed);

// What a run that listed records in a named review file asks: "4,342,000
// records need a person's review. They are listed in FILE. ... Show the list
// now?"
std::string ShowReviewListQuestion(std::int64_t listed, const std::string& file);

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

// "Cancelled after 12,345 records." for a run that has not stopped yet: its
// partial files go once it has stopped.
std::string CancelledStillStoppingText(std::int64_t records);

