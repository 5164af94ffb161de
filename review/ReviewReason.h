// ReviewReason: why a record is listed for review, from its four flags
// characters: in plain words for the review file, and as a set of reason
// kinds that a person can filter the list by.
//
// The words name each flag that is set, in flag order, joined by "; ": the
// hand-review code, then each invalid ICD-O-2 code with its value as it stands
// in the record ("is blank" only for a value of blanks or none; for a
// behavior that differs from the one its histology carries, both), and for an
// invalid code also that the record was not converted. The texts hold no comma, so a reason needs no CSV quoting unless
// a value in it does.
#ifndef ICD_REVIEW_REVIEWREASON_H
#define ICD_REVIEW_REVIEWREASON_H

#include <cstdint>
#include <string>

#include "batch/RecordRun.h"

namespace review {

// Kinds of reason, one bit each; a record may have several.
enum ReasonKind : std::uint8_t {
  kHandReview1 = 1 << 0,
  kHandReview2 = 1 << 1,
  kSiteInvalid = 1 << 2,
  kHistologyInvalid = 1 << 3,
  kBehaviorInvalid = 1 << 4,
};

struct ReasonKindName {
  ReasonKind kind;
  const char* name;  // as a person picks it from a list
};

inline constexpr ReasonKindName kReasonKinds[] = {
    {kHandReview1, "Hand review 1"},
    {kHandReview2, "Hand review 2"},
    {kSiteInvalid, "ICD-O-2 site out of range"},
    {kHistologyInvalid, "Invalid ICD-O-2 histology"},
    {kBehaviorInvalid, "Invalid ICD-O-2 behavior"},
};

// The kinds of a record from its flags characters (hand-review code first).
std::uint8_t ReasonKinds(char handReview, char site, char histology, char behavior);

// The texts of a record's ICD-O-2 codes as a person sees them: those given,
// else the codes' own.
RecordCodeTexts CodeTextsOf(const RecordCodes& codes, const RecordCodeTexts* texts);

// Appends the reason in words for a record's codes (flags not "0000"), naming
// each invalid code by its text (CodeTextsOf).
void AppendReason(std::string& out, const RecordCodes& codes, const RecordCodeTexts* texts = nullptr);

}  // namespace review

#endif  // ICD_REVIEW_REVIEWREASON_H
