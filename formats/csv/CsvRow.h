// CsvRow: one row of delimited text as it stands in the input, split into
// fields without copying: every field is a span of the row's own bytes, so a
// writer can copy any field back exactly as it was read (quotes included).
#ifndef ICD_FORMATS_CSV_CSVROW_H
#define ICD_FORMATS_CSV_CSVROW_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct CsvField {
  std::size_t begin = 0;  // offset in the row of the field's first byte (its opening quote when quoted)
  std::size_t end = 0;    // offset just past its last byte (past the closing quote when quoted)
  bool quoted = false;    // the field starts with a double quote
};

struct CsvRow {
  const char* bytes = nullptr;    // the row: its fields, then its line end
  std::size_t contentSize = 0;    // bytes before the line end
  std::size_t size = 0;           // bytes with the line end ("\n", "\r\n", or none at the end of the input)
  std::int64_t line = 0;          // the 1-based line of the input on which the row starts
  std::int64_t lineFeeds = 0;     // line feeds in the row, those inside quoted fields included
  // The row's fields (at least one; an empty line holds one empty field) are
  // the first fieldCount slots. The slots are kept from row to row, so a scan
  // stores fields without growing a list for each row.
  std::vector<CsvField> fieldSlots;
  std::size_t fieldCount = 0;

  std::size_t FieldCount() const { return fieldCount; }
  const CsvField& Field(std::size_t i) const { return fieldSlots[i]; }
  std::span<const CsvField> Fields() const { return {fieldSlots.data(), fieldCount}; }
  // The field's bytes as they stand in the input, quotes included.
  std::string_view Raw(std::size_t i) const { return {bytes + Field(i).begin, Field(i).end - Field(i).begin}; }
  // Room for the fields of a row of up to `most` fields, the slots kept
  // before `at` included; returns the slot at `at`.
  CsvField* GrowFieldSlots(std::size_t at, std::size_t most) {
    fieldSlots.resize(std::max(fieldSlots.size(), std::min(most, at * 2 + 32)));
    return fieldSlots.data() + at;
  }
  std::string_view Content() const { return {bytes, contentSize}; }
  std::string_view LineEnd() const { return {bytes + contentSize, size - contentSize}; }
  // A line with nothing on it: no record, whatever the header.
  bool IsEmptyLine() const { return contentSize == 0; }
};

#endif  // ICD_FORMATS_CSV_CSVROW_H
