// Small text rules of delimited text: a field's value from its raw bytes,
// when a value must be quoted to be written, and how names are compared.
// The ones the run uses for every record are inline.
#ifndef ICD_FORMATS_CSV_CSVTEXT_H
#define ICD_FORMATS_CSV_CSVTEXT_H

#include <string>
#include <string_view>

// text without the blanks (spaces and tabs) around it.
inline std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// True when the two names are the same apart from the letter case of ASCII
// letters and the blanks around them.
bool SameName(std::string_view a, std::string_view b);

// The value of a quoted field whose inner bytes hold a doubled quote; see FieldValue.
std::string_view UnquoteDoubled(std::string_view inner, std::string& scratch);

// The value of a field given its raw bytes: a quoted field without its outer
// quotes and with each doubled quote made one; any other field as it stands.
// The value goes to scratch (reused, so no allocation once it is big enough)
// unless the raw bytes hold the value already.
inline std::string_view FieldValue(std::string_view raw, bool quoted, std::string& scratch) {
  if (!quoted) return raw;
  const std::string_view inner = raw.substr(1, raw.size() - 2);
  return inner.find('"') == std::string_view::npos ? inner : UnquoteDoubled(inner, scratch);
}

// True when a value must be quoted to be read back as it is: it holds the
// separator, a double quote, a carriage return or a line feed.
inline bool NeedsQuotes(std::string_view value, char separator) {
  for (char c : value)
    if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

#endif  // ICD_FORMATS_CSV_CSVTEXT_H
