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

// Why a header cell is not a column name; empty when it is one, or when it
// is empty (R's row-name column is titled "", and exports leave cells empty).
std::string WhyNotAName(std::string_view name) {
  name = TrimBlanks(name);
  if (name.empty()) return "";
  if (name.size() > kLongestName) return "longer than " + std::to_string(kLongestName) + " characters";
  const bool control = std::any_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  if (control) return "it holds a control character";
  const bool letter = std::any_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  if (!letter) return "it holds no letter";
  if (name.find("  ") != std::string_view::npos) return "it holds a run of blanks";
  return "";
}

// A cell of the header, shortened for a message.
std::string Shown(std::string_view value) {
  constexpr std::size_t kShown = 24;
  return "\"" + std::string(value.substr(0, kShown)) + (value.size() > kShown ? "...\"" : "\"");
}

}  // namespace

CsvLook LookAtCsvStart(std::string_view start) {
  CsvLook look;
  start = start.substr(0, kLookAt);
  const std::optional<char> separator = DetectSeparator(start);
  if (!separator) return look;
  CsvRow row;
  std::size_t errorOffset = 0;
  const bool whole = start.size() < kLookAt;
  if (ScanCsvRow(start.data(), start.data() + start.size(), whole, *separator, row, errorOffset) != CsvScan::kRow ||
      row.FieldCount() < 2)
    return look;
  const std::string separatorName = *separator == '\t' ? "tabs" : std::string("'") + *separator + "'";
  std::string scratch;
  std::size_t names = 0;
  for (std::size_t i = 0; i < row.FieldCount(); ++i) {
    const std::string_view value = FieldValue(row.Raw(i), row.Field(i).quoted, scratch);
    if (const std::string why = WhyNotAName(value); !why.empty()) {
      look.whyNot = "its first line has " + std::to_string(row.FieldCount()) + " cells divided by " + separatorName +
                    ", but cell " + std::to_string(i + 1) + " (" + Shown(TrimBlanks(value)) +
                    ") is not a column name: " + why;
      return look;
    }
    names += !TrimBlanks(value).empty();
  }
  look.isCsv = names >= 2;
  if (!look.isCsv) look.whyNot = "its first line divided by " + separatorName + " holds fewer than two column names";
  return look;
}

bool StartsWithCsvHeader(std::string_view start) { return LookAtCsvStart(start).isCsv; }

CsvLook LookAtCsvHeader(const char* path) {
  // A pipe or device is not opened: what this would read, the run would miss.
  if (!IdentityOfPath(path).regular) return {};
  CsvReader reader(kLookAt);
  if (!reader.Open(path)) return {};
  try {
    return LookAtCsvStart(reader.Start());
  } catch (const CsvError&) {
    return {};  // UTF-16 text, or a read that failed
  }
}

bool LooksLikeCsvHeader(const char* path) { return LookAtCsvHeader(path).isCsv; }
