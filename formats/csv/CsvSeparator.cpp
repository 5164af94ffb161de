/*
 * Counts separator candidates in a header row, and translates between separator characters and
 * their words through one shared table.
 */
#include "formats/csv/CsvSeparator.h"

#include <algorithm>
#include <cstddef>

#include "formats/csv/CsvText.h"

namespace {

struct NamedSeparator {
  char separator;
  const char* word;
};

constexpr NamedSeparator kNames[] = {{',', "comma"}, {';', "semicolon"}, {'\t', "tab"}};

}  // namespace

std::optional<char> DetectSeparator(std::string_view start) {
  std::size_t counts[std::size(kCsvSeparators)] = {};
  bool inQuotes = false;
  for (char c : start) {
    // A doubled quote flips the state twice and so changes nothing; a line feed inside quotes is
    // skipped before the test that ends the row.
    if (c == '"') inQuotes = !inQuotes;
    if (inQuotes) continue;
    if (c == '\n') break;
    for (std::size_t i = 0; i < std::size(kCsvSeparators); ++i) counts[i] += c == kCsvSeparators[i];
  }
  const std::size_t* most = std::max_element(std::begin(counts), std::end(counts));
  // The row a;b;c,d counts 1, 2, 0 and gives the semicolon; a,b;c counts 1, 1, 0 and gives no
  // answer.
  if (*most == 0 || std::count(std::begin(counts), std::end(counts), *most) > 1) return std::nullopt;
  return kCsvSeparators[most - std::begin(counts)];
}

std::optional<char> SeparatorFromName(std::string_view name) {
  // The one-character test sees the name untrimmed, because SameName would trim a lone tab to
  // nothing.
  for (const NamedSeparator& known : kNames)
    if ((name.size() == 1 && name[0] == known.separator) || SameName(name, known.word)) return known.separator;
  return std::nullopt;
}

std::string SeparatorName(char separator) {
  for (const NamedSeparator& known : kNames)
    if (known.separator == separator) return known.word;
  return std::string(1, separator);
}
