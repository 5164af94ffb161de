// WriteCsvRow: writes a row of delimited text as it was read, except for the
// fields the run changes and the fields it appends.
//
// Every byte outside the changed fields is copied as it was read: other
// fields (their quotes included), separators and the row's own line end
// (LF, CR LF, or none on a last row without one). A changed field is written
// in the style of the file: quoted when the field it replaces was quoted or
// when its value needs quotes to be read back, else bare. Appended fields go
// after the row's last field, before its line end; they are quoted when
// their value needs it or the file quotes every field of its header.
//
// The sink needs Write(const char* bytes, std::size_t count).
#ifndef ICD_FORMATS_CSV_CSVROWWRITER_H
#define ICD_FORMATS_CSV_CSVROWWRITER_H

#include <cstddef>
#include <string_view>

#include "formats/csv/CsvRow.h"
#include "formats/csv/CsvText.h"

// A new value for one column; columns at or past the row's field count are
// appended ones (the first appended column is the row's field count).
struct CsvFieldChange {
  std::size_t column;
  std::string_view value;
};

struct CsvStyle {
  char separator = ',';
  bool quoteEverything = false;  // the header quotes each of its fields
};

namespace csv_detail {

template <class Sink>
void Put(Sink& out, std::string_view bytes) {
  if (!bytes.empty()) out.Write(bytes.data(), bytes.size());
}

template <class Sink>
void WriteValue(Sink& out, std::string_view value, bool quoted) {
  if (!quoted) {
    Put(out, value);
    return;
  }
  Put(out, "\"");
  for (std::size_t quote; (quote = value.find('"')) != std::string_view::npos; value.remove_prefix(quote + 1)) {
    Put(out, value.substr(0, quote + 1));
    Put(out, "\"");
  }
  Put(out, value);
  Put(out, "\"");
}

}  // namespace csv_detail

// changes: sorted by column, each column at most once. appendedCount: the
// number of fields to append; an appended column without a change is empty.
template <class Sink>
void WriteCsvRow(Sink& out, const CsvRow& row, const CsvFieldChange* changes, std::size_t changeCount,
                 std::size_t appendedCount, const CsvStyle& style) {
  const std::size_t fields = row.FieldCount();
  std::size_t copied = 0;  // bytes of the row written so far
  std::size_t next = 0;
  for (; next < changeCount && changes[next].column < fields; ++next) {
    const CsvField& field = row.fields[changes[next].column];
    csv_detail::Put(out, std::string_view(row.bytes + copied, field.begin - copied));
    const std::string_view value = changes[next].value;
    csv_detail::WriteValue(out, value, field.quoted || NeedsQuotes(value, style.separator));
    copied = field.end;
  }
  csv_detail::Put(out, std::string_view(row.bytes + copied, row.contentSize - copied));
  for (std::size_t column = fields; column < fields + appendedCount; ++column) {
    csv_detail::Put(out, std::string_view(&style.separator, 1));
    std::string_view value;
    if (next < changeCount && changes[next].column == column) value = changes[next++].value;
    csv_detail::WriteValue(out, value, style.quoteEverything || NeedsQuotes(value, style.separator));
  }
  csv_detail::Put(out, row.LineEnd());
}

#endif  // ICD_FORMATS_CSV_CSVROWWRITER_H
