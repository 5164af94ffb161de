#include "formats/csv/CsvDetect.h"

#include <algorithm>
#include <optional>
#include <string>

#include "formats/csv/CsvError.h"
#include "formats/csv/CsvReader.h"
#include "formats/csv/CsvScanner.h"
#include "formats/csv/CsvSeparator.h"
#include "formats/csv/CsvText.h"
#include "platform/text/FileIdentity.h"

namespace {

constexpr std::size_t kLongestName = 64;
constexpr std::size_t kLookAt = 64 * 1024;  // a header row longer than this is not recognised

bool IsName(std::string_view name) {
  name = TrimBlanks(name);
  if (name.empty() || name.size() > kLongestName) return false;
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  const bool letter = std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return !control && letter && name.find("  ") == std::string_view::npos;
}

}  // namespace

bool StartsWithCsvHeader(std::string_view start) {
  start = start.substr(0, kLookAt);
  const std::optional<char> separator = DetectSeparator(start);
  if (!separator) return false;
  CsvRow row;
  std::size_t errorOffset = 0;
  const bool whole = start.size() < kLookAt;
  if (ScanCsvRow(start.data(), start.data() + start.size(), whole, *separator, row, errorOffset) != CsvScan::kRow ||
      row.FieldCount() < 2)
    return false;
  std::string scratch;
  for (std::size_t i = 0; i < row.FieldCount(); ++i)
    if (!IsName(FieldValue(row.Raw(i), row.fields[i].quoted, scratch))) return false;
  return true;
}

bool LooksLikeCsvHeader(const char* path) {
  // A pipe or device is not opened: what this would read, the run would miss.
  if (!IdentityOfPath(path).regular) return false;
  CsvReader reader(kLookAt);
  if (!reader.Open(path)) return false;
  try {
    return StartsWithCsvHeader(reader.Start());
  } catch (const CsvError&) {
    return false;  // UTF-16 text, or a read that failed
  }
}
