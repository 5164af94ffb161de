/*
 * Turns a run's counts into text for people: the fixed-column report, and sentences for what the
 * report leaves out. The functions only read the RunCounts they are given and keep no state, so
 * the counts must be final by then, counts.written included. RunNotices builds on
 * IncompleteTailNotice, whose empty string means there is nothing to tell.
 */
#include "batch/RunReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

std::string FormatReport(const RunCounts& counts) {
  struct Line {
    const char* label;
    std::int64_t count;
  };
  const Line lines[] = {
      {"Records read from input file:          ", counts.read},
      {"Records written to converted file:     ", counts.written},
      {"Records not converted:                 ", counts.notConverted},
      {"Hand review = 1:                       ", counts.handReview1},
      {"Hand review = 2:                       ", counts.handReview2},
      {"ICD-O-2 Site code Out of Range:        ", counts.siteOutOfRange},
      {"Invalid ICD-O-2 Histology codes:       ", counts.invalidHistology},
      {"Invalid ICD-O-2 Behavior codes:        ", counts.invalidBehavior},
  };
  std::string report = "             Conversion Program Results\n";
  int number = 0;
  for (const Line& line : lines) {
    // The longest line fits: a 39-character label, at most 20 characters of count, the line feed
    // and the ending null make 61. A count wider than 10 lengthens its line and is not cut.
    char text[64];
    std::snprintf(text, sizeof text, "%s%10" PRId64 "\n", line.label, line.count);
    report += text;
    if (++number == 3) report += "\n";
  }
  return report;
}

std::string IncompleteTailNotice(const RunCounts& counts) {
  if (counts.incompleteTail <= 0) return "";
  return "the last " + std::to_string(counts.incompleteTail) +
         " bytes of the input do not make a whole record and were not converted";
}

namespace {

std::string Records(std::int64_t count) { return std::to_string(count) + (count == 1 ? " record" : " records"); }

}  // namespace

std::vector<std::string> RunNotices(const RunCounts& counts, const char* keepOption) {
  std::vector<std::string> notices;
  if (std::string tail = IncompleteTailNotice(counts); !tail.empty()) notices.push_back(std::move(tail));
  // A count of 1 reads "1 record without ... was left as it was", and 2 reads "2 records without
  // ... were left as they were".
  if (counts.withoutIcdO2 > 0)
    notices.push_back(Records(counts.withoutIcdO2) + " without an ICD-O-2 histology or behavior " +
                      (counts.withoutIcdO2 == 1 ? "was" : "were") + " left as " +
                      (counts.withoutIcdO2 == 1 ? "it was" : "they were"));
  // keepOption is used only for this notice and must not be null when the count is above 0.
  if (counts.icdO3LostToBlankIcdO2 > 0)
    notices.push_back(Records(counts.icdO3LostToBlankIcdO2) + " had an ICD-O-3 histology that became 9999 because " +
                      (counts.icdO3LostToBlankIcdO2 == 1 ? "its" : "their") +
                      " ICD-O-2 histology and behavior were blank; " + keepOption + " keeps such records as they are");
  return notices;
}
