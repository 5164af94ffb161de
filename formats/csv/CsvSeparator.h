// The separators delimited text may use, and how a file's separator is told
// from its header row when the user does not give it.
#ifndef ICD_FORMATS_CSV_CSVSEPARATOR_H
#define ICD_FORMATS_CSV_CSVSEPARATOR_H

#include <optional>
#include <string>
#include <string_view>

// Comma, semicolon and tab.
inline constexpr char kCsvSeparators[] = {',', ';', '\t'};

// The separator of a header row: the one of comma, semicolon and tab that
// occurs most often in the first line of start, outside double quotes. No
// answer (never a guess) when none of them occurs or two occur equally often.
std::optional<char> DetectSeparator(std::string_view start);

// The separator a user names: "," ";" or a tab character, or one of the
// words comma, semicolon, tab (any letter case). No answer for anything else.
std::optional<char> SeparatorFromName(std::string_view name);

// The separator's name as a user gives it ("comma", "semicolon", "tab").
std::string SeparatorName(char separator);

#endif  // ICD_FORMATS_CSV_CSVSEPARATOR_H
