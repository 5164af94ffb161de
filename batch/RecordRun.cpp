#include "batch/RecordRun.h"

#include "batch/LenientNumber.h"

bool IsBlankField(const char* field) { return ReadLenientNumber(field) == 0 && field[0] != '0'; }

void RecordRun::ConvertBlankIcdO2(RecordCodes& codes) {
  char before[5] = {};
  std::memcpy(before, codes.newHistology, 4);
  engine_.Convert(codes.site, codes.histology, codes.behavior, codes.newHistology, codes.newBehavior, codes.flags);
  counts_.icdO3LostToBlankIcdO2 += !IsBlankField(before) && std::memcmp(before, codes.newHistology, 4) != 0;
}
