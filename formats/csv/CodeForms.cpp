#include "formats/csv/CodeForms.h"

#include <cstring>

#include "formats/csv/CsvText.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

// Copies text (at most the buffer's length) into a buffer of size bytes,
// filling the rest with NULs so that the whole buffer is always defined.
template <std::size_t size>
void Put(char (&buffer)[size], std::string_view text) {
  if (text.size() == size - 1) {  // the usual case: a whole code, copied without a call
    std::memcpy(buffer, text.data(), size - 1);
    buffer[size - 1] = '\0';
    return;
  }
  std::memset(buffer, 0, size);
  if (!text.empty()) std::memcpy(buffer, text.data(), text.size() < size - 1 ? text.size() : size - 1);
}

// "C50.9": C or c, two digits, a point, one digit.
bool IsSiteWithPoint(std::string_view site) {
  return site.size() == 5 && (site[0] == 'C' || site[0] == 'c') && IsDigit(site[1]) && IsDigit(site[2]) &&
         site[3] == '.' && IsDigit(site[4]);
}

// "8140/3": four characters, a slash, one character.
bool CarriesBehavior(std::string_view histology) { return histology.size() == 6 && histology[4] == '/'; }

}  // namespace

void ReadCodes(std::string_view site, std::string_view histology, std::string_view behavior, RecordCodes& codes,
               RecordCodeTexts* texts) {
  if (texts != nullptr) *texts = {site, histology, behavior};
  site = TrimBlanks(site);
  histology = TrimBlanks(histology);
  behavior = TrimBlanks(behavior);

  if (IsSiteWithPoint(site)) {
    const char written[] = {site[0], site[1], site[2], site[4]};
    Put(codes.site, std::string_view(written, 4));
  } else {
    Put(codes.site, site.size() == 4 ? site : std::string_view());
  }

  std::string_view carried;
  if (CarriesBehavior(histology)) {
    carried = histology.substr(5);
    histology = histology.substr(0, 4);
  }
  Put(codes.histology, histology.size() == 4 ? histology : std::string_view());

  // Given in one place, or the same in both; anything else leaves it empty (invalid).
  std::string_view given = behavior.empty() ? carried : behavior;
  const bool differ = !carried.empty() && !behavior.empty() && carried != behavior;
  if (texts != nullptr) {
    if (behavior.empty()) texts->behavior = carried;  // the behavior the record gives is the one carried
    texts->behaviorsDiffer = differ;
  }
  if (given.size() != 1 || differ) given = {};
  Put(codes.behavior, given);
}

void ReadCurrentHistology(std::string_view value, RecordCodes& codes, std::string& scratch) {
  value = TrimBlanks(value);
  if (value.empty() || HoldsNoCode(value)) {  // the usual case: nothing there yet
    std::memcpy(codes.newHistology, "    ", 4);
    return;
  }
  if (CarriesBehavior(value)) value = value.substr(0, 4);
  if (value.size() == 4 && !HoldsNul(value)) {
    std::memcpy(codes.newHistology, value.data(), 4);
    return;
  }
  scratch.assign(value);
  std::memcpy(codes.newHistology, IsBlankField(scratch.c_str()) ? "    " : "0000", 4);
}
