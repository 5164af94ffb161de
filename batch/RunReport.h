// RunCounts and the report of a run: a title and eight count lines, each a
// label padded to 39 characters and the count right-aligned in 10, with an
// empty line after the third. Lines end in LF here; the report file stores
// them as CR LF.
#ifndef ICD_BATCH_RUNREPORT_H
#define ICD_BATCH_RUNREPORT_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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
  // Not part of the report: records without an ICD-O-2 code, left as they
  // were (RecordRun::PassWithoutIcdO2); and records recoded although their
  // ICD-O-2 codes were blank, whose ICD-O-3 histology became "9999".
  std::int64_t withoutIcdO2 = 0;
  std::int64_t icdO3LostToBlankIcdO2 = 0;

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

// Everything to tell a person after the report, one notice a line (no
// capital, no full stop): the record cut short, the records left as they were
// for want of an ICD-O-2 code, and the ICD-O-3 histologies a blank ICD-O-2
// code replaced by "9999", with `keepOption` (the option that keeps them, as
// the command line or the window names it).
std::vector<std::string> RunNotices(const RunCounts& counts, const char* keepOption);

#endif  // ICD_BATCH_RUNREPORT_H
