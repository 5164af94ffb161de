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
