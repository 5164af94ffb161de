// RunCounts and the report of a run: a title and eight count lines, each a
// label padded to 39 characters and the count right-aligned in 10, with an
// empty line after the third. Lines end in LF here; the report file stores
// them as CR LF.
#ifndef ICD_BATCH_RUNREPORT_H
#define ICD_BATCH_RUNREPORT_H

#include <cstdint>
#include <cstring>
#include <string>

struct RunCounts {
  std::int64_t read = 0;
  std::int64_t written = 0;
  std::int64_t notConverted = 0;
  std::int64_t handReview1 = 0;
  std::int64_t handReview2 = 0;
  std::int64_t siteOutOfRange = 0;
  std::int64_t invalidHistology = 0;
  std::int64_t invalidBehavior = 0;
  // Not part of the report: the characters after the last whole record (a
  // record cut short), which were not converted; line ends not counted.
  std::int64_t incompleteTail = 0;

  // Adds one record: its new histology (a 5-byte buffer), and its flags when
  // it was converted (null when it was passed through unchanged).
  void AddRecord(const char* newHistology, const char* flags) {
    notConverted += std::memcmp(newHistology, "9999", 5) == 0;
    if (flags == nullptr) return;
    handReview1 += flags[0] == '1';
    handReview2 += flags[0] == '2';
    siteOutOfRange += flags[1] == '1';
    invalidHistology += flags[2] == '1';
    invalidBehavior += flags[3] == '1';
  }
};

std::string FormatReport(const RunCounts& counts);

// What to tell a person about a record cut short at the end of the input:
// "the last N bytes of the input do not make a whole record and were not
// converted" (no capital, no full stop); empty when there is none.
std::string IncompleteTailNotice(const RunCounts& counts);

#endif  // ICD_BATCH_RUNREPORT_H
