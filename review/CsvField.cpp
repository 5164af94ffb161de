#include "review/CsvField.h"

#include <algorithm>

namespace {

bool IsSpecial(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

bool NeedsQuotes(std::string_view value) { return std::any_of(value.begin(), value.end(), IsSpecial); }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence that starts at value[i] (at least 2
// bytes, since the byte there is not ASCII), or 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view value, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(value[i + k]); };
  const unsigned char lead = at(0);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (value.size() - i < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (!IsContinuation(at(k))) return 0;
  return length;
}

// Writes value as UTF-8 (a byte that is not part of a UTF-8 sequence taken as
// Latin-1), each double quote doubled when asked.
char* WriteAsUtf8(char* out, std::string_view value, bool doubleQuotes) {
  for (std::size_t i = 0; i < value.size();) {
    const unsigned char byte = static_cast<unsigned char>(value[i]);
    if (byte < 0x80) {
      if (byte == '"' && doubleQuotes) *out++ = '"';
      *out++ = static_cast<char>(byte);
      ++i;
    } else if (const std::size_t length = Utf8SequenceAt(value, i)) {
      out = std::copy_n(value.data() + i, length, out);
      i += length;
    } else {  // a Latin-1 character
      *out++ = static_cast<char>(0xC0 | (byte >> 6));
      *out++ = static_cast<char>(0x80 | (byte & 0x3F));
      ++i;
    }
  }
  return out;
}

}  // namespace

char* WriteCsvField(char* out, std::string_view value) {
  if (IsPlainCsvField(value)) return CopyPlainCsvField(out, value);
  if (!NeedsQuotes(value)) return WriteAsUtf8(out, value, false);
  *out++ = '"';
  out = WriteAsUtf8(out, value, true);
  *out++ = '"';
  return out;
}

void AppendAsUtf8(std::string& out, std::string_view value) {
  const std::size_t start = out.size();
  out.resize(start + 2 * value.size());
  out.resize(static_cast<std::size_t>(WriteAsUtf8(out.data() + start, value, false) - out.data()));
}

void AppendCsvField(std::string& row, std::string_view value) {
  if (IsPlainCsvField(value)) {
    row.append(value);
    return;
  }
  const std::size_t start = row.size();
  row.resize(start + CsvFieldRoom(value));
  row.resize(static_cast<std::size_t>(WriteCsvField(row.data() + start, value) - row.data()));
}

void SplitCsvRow(std::string_view row, std::vector<std::string>& fields) {
  fields.clear();
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const char c = row[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < row.size() && row[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
    } else if (c == '"' && field.empty()) {
      quoted = true;
    } else {
      field += c;
    }
  }
  fields.push_back(std::move(field));
}

namespace {

// Where the field that starts at `start` ends (at its comma or the row's end),
// read as SplitCsvRow reads it; quoted is set when it opens with a quote.
std::size_t CsvFieldEnd(std::string_view row, std::size_t start, bool& quoted) {
  std::size_t at = start;
  quoted = at < row.size() && row[at] == '"';
  if (quoted) {
    for (++at; at < row.size(); ++at) {
      if (row[at] != '"') continue;
      if (at + 1 < row.size() && row[at + 1] == '"') {
        ++at;
        continue;
      }
      ++at;
      break;
    }
  }
  const std::size_t comma = row.find(',', at);
  return comma == std::string_view::npos ? row.size() : comma;
}

}  // namespace

std::string_view CsvFieldOf(std::string_view row, int field, std::string& scratch) {
  std::size_t start = 0;
  bool quoted = false;
  for (int skipped = 0; skipped < field; ++skipped) {
    const std::size_t end = CsvFieldEnd(row, start, quoted);
    if (end == row.size()) return {};
    start = end + 1;
  }
  const std::size_t end = CsvFieldEnd(row, start, quoted);
  const std::string_view value = row.substr(start, end - start);
  if (!quoted) return value;
  std::vector<std::string> one;
  SplitCsvRow(value, one);
  scratch = std::move(one.front());
  return scratch;
}
