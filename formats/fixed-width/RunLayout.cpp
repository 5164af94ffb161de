/*
 * Converts the texts of a run's lengths and columns into a RunLayout and checks that its fields
 * fit their records. ReadRunLayout turns columns into 0-based positions without judging them;
 * CheckRunLayout then raises for the first value that does not fit. ConvertSome in
 * FixedWidthRun.cpp copies at these positions with no bounds test of its own, so the check has to
 * come before any record is converted.
 */
#include "formats/fixed-width/RunLayout.h"

#include "engine/ICDException.h"
#include "batch/LenientNumber.h"

namespace {

constexpr char kModule[] = "Cwrapper";

// Column "1" becomes 0 and "0" becomes -1, which RequireInside refuses for a required field.
std::int64_t Position(const char* column) { return ReadLenientNumber(column) - 1; }

std::int64_t OptionalPosition(const char* column) {
  const std::int64_t position = Position(column);
  // Every negative result becomes the one value kDisabled, so "-7" and "0" both switch the field
  // off.
  return position < 0 ? RunLayout::kDisabled : position;
}

void RequireLengthInRange(const char* field, std::int64_t length) {
  if (length < 1) ThrowICDException("%s must be at least 1 (it is %lld).", kModule, field, static_cast<long long>(length));
  if (length > RunLayout::kMaxRecordLength)
    ThrowICDException("%s is %lld; the longest record this program handles is %lld characters.", kModule, field,
                      static_cast<long long>(length), static_cast<long long>(RunLayout::kMaxRecordLength));
}

// A field to be checked: the name used in messages, its 0-based position and its width in
// characters.
struct Field {
  const char* name;
  std::int64_t position;
  int width;
};

// A field of width characters at position must lie inside a record of
// length characters.
void RequireInside(const Field& field, bool inputRecord, std::int64_t length) {
  const char* record = inputRecord ? "input" : "output";
  const char* lengthName = inputRecord ? "Length of Input Record" : "Length of Output Record";
  // Messages add 1 to the position to show the column as it was entered.
  if (field.position < 0)
    ThrowICDException("%s must be at least 1 (it is %lld).", kModule, field.name,
                      static_cast<long long>(field.position + 1));
  // The sum is the position just past the field, which is also the least record length that holds
  // it: column 10 with width 4 is position 9 and needs 13, so a length of 12 is refused.
  if (field.position + field.width > length)
    ThrowICDException("%s (%lld) does not fit in the %s record: its %d character%s need%s a %s of at least %lld, not %lld.",
                      kModule, field.name, static_cast<long long>(field.position + 1), record, field.width,
                      field.width == 1 ? "" : "s", field.width == 1 ? "s" : "", lengthName,
                      static_cast<long long>(field.position + field.width), static_cast<long long>(length));
}

}  // namespace

RunLayout ReadRunLayout(const char* inLength, const char* outLength, const char* siteCol, const char* histCol,
                        const char* behCol, const char* icd3HistCol, const char* icd3BehCol,
                        const char* conversionCol, const char* flagsCol) {
  RunLayout layout;
  layout.inLength = ReadLenientNumber(inLength);
  layout.outLength = ReadLenientNumber(outLength);
  layout.site = Position(siteCol);
  layout.histology = Position(histCol);
  layout.behavior = Position(behCol);
  layout.icd3Histology = Position(icd3HistCol);
  layout.icd3Behavior = Position(icd3BehCol);
  layout.conversionMark = OptionalPosition(conversionCol);
  layout.flags = OptionalPosition(flagsCol);
  return layout;
}

void CheckRunLayout(const RunLayout& layout) {
  // The lengths come first because the field checks below measure against them.
  RequireLengthInRange("Length of Input Record", layout.inLength);
  RequireLengthInRange("Length of Output Record", layout.outLength);
  // The run pads each record with outLength - inLength blanks, computed unsigned, so a longer
  // input would wrap to a huge count.
  if (layout.inLength > layout.outLength)
    ThrowICDException("Length of Input Record (%lld) is greater than Length of Output Record (%lld).", kModule,
                      static_cast<long long>(layout.inLength), static_cast<long long>(layout.outLength));
  // The widths here must match the bytes ConvertSome copies for each field: four for site and
  // histology, one for behavior.
  const Field inputFields[] = {{"ICD-O-2 Topology Start Column", layout.site, 4},
                               {"ICD-O-2 Histology Start Column", layout.histology, 4},
                               {"ICD-O-2 Behavior Column", layout.behavior, 1}};
  for (const Field& field : inputFields) RequireInside(field, true, layout.inLength);
  // New codes are placed in the output record, so they may lie in the blanks added beyond the
  // input.
  const Field outputFields[] = {{"ICD-O-3 Histology Start Column", layout.icd3Histology, 4},
                                {"ICD-O-3 Behavior Column", layout.icd3Behavior, 1}};
  for (const Field& field : outputFields) RequireInside(field, false, layout.outLength);
  // Optional fields are checked only when enabled, as kDisabled would otherwise be refused as
  // column 0.
  if (layout.FlagsEnabled()) RequireInside({"Conversion Flags Start Column", layout.flags, 4}, false, layout.outLength);
  if (layout.ConversionMarkEnabled())
    RequireInside({"ICD-O-3 Conversion Flag Column", layout.conversionMark, 1}, false, layout.outLength);
}
