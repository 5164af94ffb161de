/*
 * Reads a record's four flags characters in two independent ways: as a set of bits, and as words
 * appended to a caller's string. Both take the hand-review code first, then site, histology and
 * behavior, and a character they do not test for adds nothing. The words are built left to right,
 * each part putting its separator in front of itself.
 */
#include "review/ReviewReason.h"

#include <string_view>

namespace review {
namespace {

constexpr std::string_view kSeparator = "; ";

// Measures from start, not from an empty string, so text the caller already had in out never
// causes a leading separator.
void Separate(std::string& out, std::size_t start) {
  if (out.size() > start) out += kSeparator;
}

// Blank: nothing but blanks (spaces, tabs), or nothing at all.
bool IsBlank(std::string_view value) { return value.find_first_not_of(" \t") == std::string_view::npos; }

// "site D500 is not an ICD-O-2 site code", or "site is blank".
void AppendInvalidCode(std::string& out, const char* what, std::string_view value) {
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

// "behavior 2 and histology 8140/3 give different behaviors".
void AppendDifferentBehaviors(std::string& out, const RecordCodeTexts& texts) {
  out += "behavior ";
  out += texts.behavior;
  out += " and histology ";
  out += texts.histology;
  out += " give different behaviors";
}

}  // namespace

// Flags 2, 1, 0, 0 give 2 | 4 = 6.
std::uint8_t ReasonKinds(char handReview, char site, char histology, char behavior) {
  std::uint8_t kinds = 0;
  if (handReview == '1') kinds |= kHandReview1;
  if (handReview == '2') kinds |= kHandReview2;
  if (site == '1') kinds |= kSiteInvalid;
  if (histology == '1') kinds |= kHistologyInvalid;
  if (behavior == '1') kinds |= kBehaviorInvalid;
  return kinds;
}

// Given texts replace the codes' own as a whole, not field by field.
RecordCodeTexts CodeTextsOf(const RecordCodes& codes, const RecordCodeTexts* texts) {
  if (texts != nullptr) return *texts;
  return {codes.site, codes.histology, codes.behavior};
}

// Flags "1100" with site D500 give "hand review 1: confirm the proposed ICD-O-3 code; site D500 is
// not an ICD-O-2 site code; not converted".
void AppendReason(std::string& out, const RecordCodes& codes, const RecordCodeTexts* given) {
  const std::size_t start = out.size();
  const char* flags = codes.flags;
  if (flags[0] == '1') out += "hand review 1: confirm the proposed ICD-O-3 code";
  if (flags[0] == '2') out += "hand review 2: check this histology with its behavior and site";
  const RecordCodeTexts texts = CodeTextsOf(codes, given);
  bool anyInvalid = false;
  // Not a pure test: for a set flag it also writes the separator, so call it once per flag, just
  // before appending that flag's words.
  const auto invalid = [&](char flag) {
    if (flag != '1') return false;
    Separate(out, start);
    anyInvalid = true;
    return true;
  };
  if (invalid(flags[1])) AppendInvalidCode(out, "site", texts.site);
  if (invalid(flags[2])) AppendInvalidCode(out, "histology", texts.histology);
  if (invalid(flags[3])) {
    if (texts.behaviorsDiffer) {
      AppendDifferentBehaviors(out, texts);
    } else {
      AppendInvalidCode(out, "behavior", texts.behavior);
    }
  }
  if (anyInvalid) {
    Separate(out, start);
    out += "not converted";
  }
}

}  // namespace review
