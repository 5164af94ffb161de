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
// The sink needs Write(const char* bytes, std::size_t count). A sink that
// also offers Reserve(count) and Commit(end) (formats/common/ByteSink.h) gets
// each row put together in place in one reserved piece, when the row fits
// in its block: the run writes every record, so its pieces are not each
// handed over on their own.
#ifndef ICD_FORMATS_CSV_CSVROWWRITER_H
#define ICD_FORMATS_CSV_CSVROWWRITER_H

#include <cstddef>
#include <string_view>

#include "formats/common/CopyBytes.h"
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

// Bytes written at a place with room reserved for them beforehand.
struct InPlace {
  char* at;
  void Write(const char* bytes, std::size_t count) { at = CopyBytes(at, bytes, count); }
};

template <class Out>
void Put(Out& out, std::string_view bytes) {
  out.Write(bytes.data(), bytes.size());
}

// A value in quotes, each of its quotes doubled (a rare case: kept out of
// the way of the plain one).
template <class Out>
void WriteQuoted(Out& out, std::string_view value) {
  Put(out, "\"");
  for (std::size_t quote; (quote = value.find('"')) != std::string_view::npos; value.remove_prefix(quote + 1)) {
    Put(out, value.substr(0, quote + 1));
    Put(out, "\"");
  }
  Put(out, value);
  Put(out, "\"");
}

template <class Out>
void WriteValue(Out& out, std::string_view value, bool quoted) {
  if (quoted) {
    WriteQuoted(out, value);
  } else {
    Put(out, value);
  }
}

template <class Out>
void WriteRow(Out& out, const CsvRow& row, const CsvFieldChange* changes, std::size_t changeCount,
              std::size_t appendedCount, const CsvStyle& style) {
  const std::size_t fields = row.FieldCount();
  std::size_t copied = 0;  // bytes of the row written so far
  std::size_t next = 0;
  for (; next < changeCount && changes[next].column < fields; ++next) {
    const CsvField& field = row.Field(changes[next].column);
    Put(out, std::string_view(row.bytes + copied, field.begin - copied));
    const std::string_view value = changes[next].value;
    WriteValue(out, value, field.quoted || NeedsQuotes(value, style.separator));
    copied = field.end;
  }
  if (appendedCount == 0) {  // the rest of the row and its line end, in one piece
    Put(out, std::string_view(row.bytes + copied, row.size - copied));
    return;
  }
  Put(out, std::string_view(row.bytes + copied, row.contentSize - copied));
  for (std::size_t column = fields; column < fields + appendedCount; ++column) {
    Put(out, std::string_view(&style.separator, 1));
    std::string_view value;
    if (next < changeCount && changes[next].column == column) value = changes[next++].value;
    WriteValue(out, value, style.quoteEverything || NeedsQuotes(value, style.separator));
  }
  Put(out, row.LineEnd());
}

// The most bytes WriteRow can write: the row, for each appended field a
// separator and an empty value in quotes, and each value quoted with every
// byte a doubled quote.
inline std::size_t MostRowBytes(const CsvRow& row, const CsvFieldChange* changes, std::size_t changeCount,
                                std::size_t appendedCount) {
  std::size_t most = row.size + 3 * appendedCount;
  for (std::size_t i = 0; i < changeCount; ++i) most += 2 * changes[i].value.size() + 2;
  return most;
}

}  // namespace csv_detail

// changes: sorted by column, each column at most once. appendedCount: the
// number of fields to append; an appended column without a change is empty.
template <class Sink>
void WriteCsvRow(Sink& out, const CsvRow& row, const CsvFieldChange* changes, std::size_t changeCount,
                 std::size_t appendedCount, const CsvStyle& style) {
  if constexpr (requires { out.Commit(out.Reserve(std::size_t{0})); }) {
    const std::size_t most = csv_detail::MostRowBytes(row, changes, changeCount, appendedCount);
    if (most <= Sink::kBlockSize) {
      csv_detail::InPlace place{out.Reserve(most)};
      csv_detail::WriteRow(place, row, changes, changeCount, appendedCount, style);
      out.Commit(place.at);
      return;
    }
  }
  csv_detail::WriteRow(out, row, changes, changeCount, appendedCount, style);
}

#endif  // ICD_FORMATS_CSV_CSVROWWRITER_H
