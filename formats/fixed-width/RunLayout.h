// RunLayout: the record lengths and field positions of one run, read from the
// texts the window passes (1-based columns become 0-based positions; an
// optional column that comes out negative is disabled), and checked before
// any file is touched.
//
// CheckRunLayout raises ICDException, naming the field and the reason, unless:
// both lengths are at least 1 and at most kMaxRecordLength; the input record
// is not longer than the output record; every required column is at least 1;
// site, histology and behavior lie inside the input record; ICD-O-3
// histology, ICD-O-3 behavior and the enabled flags and conversion-mark
// fields lie inside the output record.
#ifndef ICD_FORMATS_FIXEDWIDTH_RUNLAYOUT_H
#define ICD_FORMATS_FIXEDWIDTH_RUNLAYOUT_H

#include <cstdint>

#include "platform/InputLimits.h"

struct RunLayout {
  // The longest record a run accepts (platform/InputLimits.h).
  static constexpr std::int64_t kMaxRecordLength = limits::kLongestFixedWidthRecord;
  static constexpr std::int64_t kDisabled = -1;

  std::int64_t inLength = 0;
  std::int64_t outLength = 0;
  std::int64_t site = 0;  // 0-based positions from here on
  std::int64_t histology = 0;
  std::int64_t behavior = 0;
  std::int64_t icd3Histology = 0;
  std::int64_t icd3Behavior = 0;
  std::int64_t conversionMark = kDisabled;
  std::int64_t flags = kDisabled;

  bool ConversionMarkEnabled() const { return conversionMark >= 0; }
  bool FlagsEnabled() const { return flags >= 0; }
};

RunLayout ReadRunLayout(const char* inLength, const char* outLength, const char* siteCol,
                        const char* histCol, const char* behCol, const char* icd3HistCol,
                        const char* icd3BehCol, const char* conversionCol, const char* flagsCol);

void CheckRunLayout(const RunLayout& layout);

#endif  // ICD_FORMATS_FIXEDWIDTH_RUNLAYOUT_H
