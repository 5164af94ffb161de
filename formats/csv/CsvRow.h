// CsvRow: one row of delimited text as it stands in the input, split into
// fields without copying: every field is a span of the row's own bytes, so a
// writer can copy any field back exactly as it was read (quotes included).
#ifndef ICD_FORMATS_CSV_CSVROW_H
#define ICD_FORMATS_CSV_CSVROW_H

#include <cstddef>
#include <cstdint>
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
  std::vector<CsvField> fields;   // at least one field; an empty line holds one empty field

  std::size_t FieldCount() const { return fields.size(); }
  // The field's bytes as they stand in the input, quotes included.
  std::string_view Raw(std::size_t i) const { return {bytes + fields[i].begin, fields[i].end - fields[i].begin}; }
  std::string_view Content() const { return {bytes, contentSize}; }
  std::string_view LineEnd() const { return {bytes + contentSize, size - contentSize}; }
  // A line with nothing on it: no record, whatever the header.
  bool IsEmptyLine() const { return contentSize == 0; }
};

#endif  // ICD_FORMATS_CSV_CSVROW_H
