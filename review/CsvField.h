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

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

void AppendCsvField(std::string& row, std::string_view value);

// Appends the value as UTF-8 by the same rule, without quotes (for a cell
// shown on the screen).
void AppendAsUtf8(std::string& out, std::string_view value);

// The same field written at `out`, which has room for CsvFieldRoom(value)
// bytes; returns the end of what was written.
char* WriteCsvField(char* out, std::string_view value);

// True when the field is written as the value stands: plain ASCII without a
// comma, a double quote, CR or LF. Looked at eight bytes at a time, inline:
// rows are written at the pace of the run.
inline bool IsPlainCsvField(std::string_view value) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const auto has = [](std::uint64_t word, unsigned char byte) {
    const std::uint64_t v = word ^ (kOnes * byte);
    return ((v - kOnes) & ~v & kHighBits) != 0;
  };
  std::size_t i = 0;
  for (; i + 8 <= value.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, value.data() + i, 8);
    if ((word & kHighBits) != 0 || has(word, ',') || has(word, '"') || has(word, '\r') || has(word, '\n'))
      return false;
  }
  for (; i < value.size(); ++i) {
    const char c = value[i];
    if (static_cast<unsigned char>(c) >= 0x80 || c == ',' || c == '"' || c == '\r' || c == '\n') return false;
  }
  return true;
}

// Copies a value that IsPlainCsvField accepted; short ones without a call.
inline char* CopyPlainCsvField(char* out, std::string_view value) {
  if (value.size() > 16) {
    std::memcpy(out, value.data(), value.size());
    return out + value.size();
  }
  for (char c : value) *out++ = c;
  return out;
}
inline std::size_t CsvFieldRoom(std::string_view value) { return 2 * value.size() + 2; }

void SplitCsvRow(std::string_view row, std::vector<std::string>& fields);

// The value of one field of a row (0-based), read as SplitCsvRow reads it: a
// view into the row when the field is not quoted, else the unquoted text put
// into scratch. Empty when the row has fewer fields.
std::string_view CsvFieldOf(std::string_view row, int field, std::string& scratch);

#endif  // ICD_REVIEW_CSVFIELD_H
