#include "review/ReviewReason.h"

#include <string_view>

namespace review {
namespace {

constexpr std::string_view kSeparator = "; ";

void Separate(std::string& out, std::size_t start) {
  if (out.size() > start) out += kSeparator;
}

bool IsBlank(std::string_view value) { return value.find_first_not_of(' ') == std::string_view::npos; }

// "site D500 is not an ICD-O-2 site code", or "site is blank".
void AppendInvalidCode(std::string& out, const char* what, const char* value) {
  out += what;
  if (IsBlank(value)) {
    out += " is blank";
    return;
  }
  out += ' ';
  out += value;
  out += " is not an ICD-O-2 ";
  out += what;
  out += " code";
}

}  // namespace

std::uint8_t ReasonKinds(char handReview, char site, char histology, char behavior) {
  std::uint8_t kinds = 0;
  if (handReview == '1') kinds |= kHandReview1;
  if (handReview == '2') kinds |= kHandReview2;
  if (site == '1') kinds |= kSiteInvalid;
  if (histology == '1') kinds |= kHistologyInvalid;
  if (behavior == '1') kinds |= kBehaviorInvalid;
  return kinds;
}

void AppendReason(std::string& out, const RecordCodes& codes) {
  const std::size_t start = out.size();
  const char* flags = codes.flags;
  if (flags[0] == '1') out += "hand review 1: confirm the proposed ICD-O-3 code";
  if (flags[0] == '2') out += "hand review 2: check this histology with its behavior and site";
  struct Invalid {
    char flag;
    const char* what;
    const char* value;
  };
  const Invalid invalids[] = {
      {flags[1], "site", codes.site}, {flags[2], "histology", codes.histology}, {flags[3], "behavior", codes.behavior}};
  bool anyInvalid = false;
  for (const Invalid& invalid : invalids) {
    if (invalid.flag != '1') continue;
    Separate(out, start);
    AppendInvalidCode(out, invalid.what, invalid.value);
    anyInvalid = true;
  }
  if (anyInvalid) {
    Separate(out, start);
    out += "not converted";
  }
}

}  // namespace review
