/*
 * Builds the texts of a run's message boxes and progress window as plain strings; it shows nothing
 * and keeps no state. GroupedNumber formats the counts, and CancelledAfter gives the three
 * cancellation texts their common first line. The caller picks among those three by how the run
 * ended, and tries to remove the partial files before it asks for CancelledText.
 */
#include "RunMessages.h"

std::string GroupedNumber(std::int64_t number) {
  std::string digits = std::to_string(number);
  const std::size_t first = digits[0] == '-' ? 1 : 0;
  // Goes from the right, so a comma put in never shifts the places still to come: 1234567 gets one
  // at 4, then at 1. Stopping at first + 3 keeps "-123" from becoming "-,123".
  for (std::size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string ProgressText(std::int64_t records) {
  return "Converting... " + GroupedNumber(records) + (records == 1 ? " record read" : " records read");
}

std::string ReviewNotice(std::int64_t needed, std::int64_t listed) {
  std::string text = GroupedNumber(needed) + (needed == 1 ? " record needs review" : " records need review");
  if (listed < needed) text += "; the first " + GroupedNumber(listed) + " are listed";
  return text + ": see Review > Records for Review...";
}

std::string ShowReviewListQuestion(std::int64_t listed, const std::string& file) {
  return (listed == 1 ? "1 record needs" : GroupedNumber(listed) + " records need") +
         " a person's review. They are listed in " + file + ".\r\n\r\nShow the list now?";
}

namespace {

std::string CancelledAfter(std::int64_t records) {
  return "Cancelled after " + GroupedNumber(records) + (records == 1 ? " record." : " records.");
}

}  // namespace

// Also shown for a staged run that is still stopping.
std::string CancelledStagedText(std::int64_t records) {
  return CancelledAfter(records) + "\nNo Output File or Report File was written; earlier files are as they were.";
}

std::string CancelledStillStoppingText(std::int64_t records) {
  return CancelledAfter(records) +
         "\nThe run has not stopped yet: it still waits to read its Input File or write its files. The partial "
         "Output File and Report File are removed once it stops.";
}

std::string CancelledText(std::int64_t records, const PartialFileLeft& output, const PartialFileLeft& report) {
  std::string text = CancelledAfter(records);
  // An empty problem means the file is gone; one failure gives each file its own line.
  if (output.problem.empty() && report.problem.empty())
    return text + "\nThe partial " + output.field + " and " + report.field + " were removed.";
  for (const PartialFileLeft* file : {&output, &report}) {
    if (file->problem.empty())
      text += "\nThe partial " + std::string(file->field) + " was removed.";
    else
      text += "\nThe partial " + std::string(file->field) + " \"" + file->name + "\" could not be removed: " +
              file->problem + ".";
  }
  return text;
}
