// Small text rules of delimited text: a field's value from its raw bytes,
// when a value must be quoted to be written, and how names are compared.
#ifndef ICD_FORMATS_CSV_CSVTEXT_H
#define ICD_FORMATS_CSV_CSVTEXT_H

#include <string>
#include <string_view>

#include "formats/csv/CsvRow.h"

// text without the blanks (spaces and tabs) around it.
std::string_view TrimBlanks(std::string_view text);

// True when the two names are the same apart from the letter case of ASCII
// letters and the blanks around them.
bool SameName(std::string_view a, std::string_view b);

// The value of a field given its raw bytes: a quoted field without its outer
// quotes and with each doubled quote made one; any other field as it stands.
// The value goes to scratch (reused, so no allocation once it is big enough)
// unless the raw bytes are the value already.
std::string_view FieldValue(std::string_view raw, bool quoted, std::string& scratch);

// True when a value must be quoted to be read back as it is: it holds the
// separator, a double quote, a carriage return or a line feed.
bool NeedsQuotes(std::string_view value, char separator);

#endif  // ICD_FORMATS_CSV_CSVTEXT_H
