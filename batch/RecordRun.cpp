#include "batch/RecordRun.h"

#include "batch/LenientNumber.h"

bool IsBlankField(const char* field) { return ReadLenientNumber(field) == 0 && field[0] != '0'; }
