// RecordIdColumns: where a fixed-width record names itself to a person (a
// patient number and a tumor number, say): up to two fields of the input
// record, each a 1-based column and a length given as decimal text, the way
// the window passes every column. A column that reads as 0 (or less) leaves
// its field out.
//
// CheckRecordIdColumns raises ICDException, naming the field and the reason,
// unless every field given has a length of at least 1 and lies inside the
// input record; it is called before any file is touched. Of() cuts the fields
// from a record as they stand (no trimming), without copying.
#ifndef ICD_FORMATS_FIXEDWIDTH_RECORDIDCOLUMNS_H
#define ICD_FORMATS_FIXEDWIDTH_RECORDIDCOLUMNS_H

#include <cstdint>
#include <string_view>

#include "batch/RecordRun.h"

struct RecordIdField {
  std::int64_t position = -1;  // 0-based; negative: not used
  std::int64_t length = 0;

  bool Enabled() const { return position >= 0; }
  std::string_view Of(const char* record) const {
    return Enabled() ? std::string_view(record + position, static_cast<std::size_t>(length)) : std::string_view();
  }
};

struct RecordIdColumns {
  RecordIdField first;
  RecordIdField second;

  RecordIdentity Of(const char* record) const { return {first.Of(record), second.Of(record)}; }
};

RecordIdColumns ReadRecordIdColumns(const char* idCol, const char* idLength, const char* id2Col,
                                    const char* id2Length);

void CheckRecordIdColumns(const RecordIdColumns& columns, std::int64_t inLength);

#endif  // ICD_FORMATS_FIXEDWIDTH_RECORDIDCOLUMNS_H
