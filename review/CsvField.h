// CsvField: one field of a CSV row (RFC 4180) in UTF-8, written and read.
//
// AppendCsvField writes a value as it stands when it holds no comma, double
// quote, CR or LF; otherwise in double quotes, each quote doubled. The result
// is always valid UTF-8: valid UTF-8 sequences pass unchanged, and any other
// byte is taken as a Latin-1 (ISO 8859-1) character and written as its UTF-8
// form, so records of older single-byte files still read as their letters.
//
// SplitCsvRow reads one row (without its line end) back into its fields: a
// quoted field loses its quotes and its doubled quotes become single ones;
// text after a closing quote is kept as it stands, as spreadsheets do.
#ifndef ICD_REVIEW_CSVFIELD_H
#define ICD_REVIEW_CSVFIELD_H

#include <string>
#include <string_view>
#include <vector>

void AppendCsvField(std::string& row, std::string_view value);

void SplitCsvRow(std::string_view row, std::vector<std::string>& fields);

// The value of one field of a row (0-based), read as SplitCsvRow reads it: a
// view into the row when the field is not quoted, else the unquoted text put
// into scratch. Empty when the row has fewer fields.
std::string_view CsvFieldOf(std::string_view row, int field, std::string& scratch);

#endif  // ICD_REVIEW_CSVFIELD_H
