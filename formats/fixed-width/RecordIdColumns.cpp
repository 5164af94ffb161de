/*
 * Turns the column and length texts of the two optional identifying fields into 0-based positions,
 * and checks them against the input record. Reading and checking are separate steps:
 * ReadRecordIdColumns leaves an unused field at its defaults, and CheckRecordIdColumns passes over
 * such a field, so either field may be given without the other.
 */
#include "formats/fixed-width/RecordIdColumns.h"

#include "engine/ICDException.h"
#include "batch/LenientNumber.h"

namespace {

constexpr char kModule[] = "Cwrapper";

RecordIdField ReadField(const char* column, const char* length) {
  RecordIdField field;
  const std::int64_t position = ReadLenientNumber(column) - 1;
  // Column "0" gives -1: the field keeps its defaults and its length text is not even read.
  if (position < 0) return field;
  field.position = position;
  field.length = ReadLenientNumber(length);
  return field;
}

void CheckField(const RecordIdField& field, const char* columnName, const char* lengthName, std::int64_t inLength) {
  if (!field.Enabled()) return;
  if (field.length < 1)
    ThrowICDException("%s must be at least 1 when %s is given (it is %lld).", kModule, lengthName, columnName,
                      static_cast<long long>(field.length));
  // Column 5 with length 8 is position 4 and needs 12 characters: with an inLength of 11, 4 > 11 -
  // 8 and it is refused. Testing the length first keeps the subtraction from going negative.
  if (field.length > inLength || field.position > inLength - field.length)
    ThrowICDException("%s (%lld) does not fit in the input record: its %lld character%s need%s a Length of Input Record of at least %lld, not %lld.",
                      kModule, columnName, static_cast<long long>(field.position + 1),
                      static_cast<long long>(field.length), field.length == 1 ? "" : "s", field.length == 1 ? "s" : "",
                      static_cast<long long>(field.position + field.length), static_cast<long long>(inLength));
}

}  // namespace

RecordIdColumns ReadRecordIdColumns(const char* idCol, const char* idLength, const char* id2Col,
                                    const char* id2Length) {
  return {ReadField(idCol, idLength), ReadField(id2Col, id2Length)};
}

void CheckRecordIdColumns(const RecordIdColumns& columns, std::int64_t inLength) {
  CheckField(columns.first, "ID Column", "ID Length", inLength);
  CheckField(columns.second, "ID2 Column", "ID2 Length", inLength);
}
