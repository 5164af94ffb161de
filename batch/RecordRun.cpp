#include "batch/RecordRun.h"

#include "batch/LenientNumber.h"

bool IsBlankField(const char* field) { return ReadLenientNumber(field) == 0 && field[0] != '0'; }

bool HoldsNoIcdO2(std::string_view histology, std::string_view behavior) {
  constexpr std::string_view kBlanks = " \t\r\n";
  return histology.find_first_not_of(kBlanks) == std::string_view::npos &&
         behavior.find_first_not_of(kBlanks) == std::string_view::npos;
}

void RecordRun::ConvertBlankIcdO2(RecordCodes& codes) {
  char before[5] = {};
  std::memcpy(before, codes.newHistology, 4);
  engine_.Convert(codes.site, codes.histology, codes.behavior, codes.newHistology, codes.newBehavior, codes.flags);
  counts_.icdO3LostToBlankIcdO2 += !IsBlankField(before) && std::memcmp(before, codes.newHistology, 4) != 0;
}
