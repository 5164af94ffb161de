/*
 * Decides which fields count as empty and converts the records whose ICD-O-2 codes are blank,
 * counting lost ICD-O-3 histologies.
 */
#include "batch/RecordRun.h"

#include <algorithm>
#include <iterator>

#include "batch/LenientNumber.h"

bool IsBlankField(const char* field) { return ReadLenientNumber(field) == 0 && field[0] != '0'; }

bool HoldsNoCode(std::string_view value) {
  constexpr std::string_view kBlanks = " \t\r\n";
  constexpr std::string_view kMissingValueMarkers[] = {"NA", "NULL", "\\N", ".", "NaN", "null"};
  const std::size_t first = value.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return true;
  // No marker starts with a digit, so trimming and searching can be skipped.
  if (value[first] >= '0' && value[first] <= '9') return false;  // the usual case: a code
  value = value.substr(first, value.find_last_not_of(kBlanks) + 1 - first);
  return std::find(std::begin(kMissingValueMarkers), std::end(kMissingValueMarkers), value) !=
         std::end(kMissingValueMarkers);
}

bool HoldsNoIcdO2(std::string_view histology, std::string_view behavior) {
  return HoldsNoCode(histology) && HoldsNoCode(behavior);
}

void RecordRun::ConvertBlankIcdO2(RecordCodes& codes) {
  // The fifth byte stays zero and ends the text for IsBlankField.
  char before[5] = {};
  std::memcpy(before, codes.newHistology, 4);
  engine_.Convert(codes.site, codes.histology, codes.behavior, codes.newHistology, codes.newBehavior, codes.flags);
  // Adds 1 when "8140" becomes "9999", and 0 when the field was blank or already equal to the
  // answer.
  counts_.icdO3LostToBlankIcdO2 += !IsBlankField(before) && std::memcmp(before, codes.newHistology, 4) != 0;
}
