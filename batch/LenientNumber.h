// ReadLenientNumber: reads decimal text the way the run reads every number it
// is given: leading white space is skipped, an optional sign is taken, digits
// are read up to the first other character, and text without digits gives 0.
// Values beyond +/- 2^62 are held at that bound, so no text can overflow.
#ifndef ICD_BATCH_LENIENTNUMBER_H
#define ICD_BATCH_LENIENTNUMBER_H

#include <cstdint>

std::int64_t ReadLenientNumber(const char* text);

#endif  // ICD_BATCH_LENIENTNUMBER_H
