/*
 * Turns one ICD-O-2 record into ICD-O-3 codes plus flags by table lookup, with fixed rules where
 * the site matters. Convert presets the outputs to "9999", "9" and "0000", has CheckInvalid flag
 * bad inputs, then sends a valid record down just one path: ConvertSite, ConvertMorph1 or
 * ConvertMorph2. The paths share nothing but the caller's buffers, so each relies on those presets
 * and on inputs already checked. Convert derives its result from the finished flags, not from what
 * a path returns.
 */
#include "engine/TConvert.h"

#include <cstring>

#include "engine/ICDException.h"
#include "engine/ConversionTables.h"

namespace {

constexpr char kClass[] = "TConvert";

// Runs body; an ICDException passing through gets the entry "function of
// TConvert" and goes on unchanged otherwise.
template <typename Body>
auto WithCallPath(const char* function, Body body) -> decltype(body()) {
  // The rethrow passes on the same object, so entries pile up from the inside out:
  // ConvertMorph1Conv(), then ConvertMorph1(), then Convert().
  try {
    return body();
  } catch (ICDException& error) {
    error.AddCallPath(function, kClass, nullptr);
    throw;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when text is exactly length decimal digits.
bool IsWellFormedCode(const char* text, std::size_t length) {
  // The loop stops at the first non-digit, the terminator included, so a short text is not read
  // past its end.
  for (std::size_t i = 0; i < length; ++i)
    if (!IsDigit(text[i])) return false;
  return text[length] == '\0';
}

// Needs digits already checked by IsWellFormedCode; "739" builds up as 7, 73, 739.
int DigitsValue(const char* text, std::size_t length) {
  int value = 0;
  for (std::size_t i = 0; i < length; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool InRange(int value, int low, int high) { return low <= value && value <= high; }

// The outputs hold exactly 4 and 1 characters; the terminators are in place.
void SetCodes(char* icd3Histology, char* icd3Behavior, const char* histology, char behavior) {
  std::memcpy(icd3Histology, histology, 4);
  icd3Behavior[0] = behavior;
}

// For a code that stays the same in ICD-O-3. The local array has no terminator, and needs none
// because SetCodes copies exactly four characters.
void KeepCodes(int histology, const char* behavior, char* icd3Histology, char* icd3Behavior) {
  char code[4];
  conversion_tables::PutCode(code, histology);
  SetCodes(icd3Histology, icd3Behavior, code, behavior[0]);
}

void RequireLength(const char* text, std::size_t length, const char* message) {
  if (std::strlen(text) != length) ThrowICDException("%s", kClass, message);
}

enum FlagIndex { kReview = 0, kSiteInvalid = 1, kHistologyInvalid = 2, kBehaviorInvalid = 3 };

}  // namespace

int TConvert::Convert(const char* site, const char* histology, const char* behavior,
                      char* icd3Histology, char* icd3Behavior, char* flags) {
  return WithCallPath("Convert()", [&] {
    // Each buffer is filled right after its own check, so a wrong flags length throws with both
    // codes already overwritten.
    RequireLength(icd3Histology, 4, "ICD-O-3 Histology string is not length 4");
    std::memcpy(icd3Histology, "9999", 4);
    RequireLength(icd3Behavior, 1, "ICD-O-3 Behavior string is not length 1");
    icd3Behavior[0] = '9';
    RequireLength(flags, 4, "Flags string is not length 4");
    std::memcpy(flags, "0000", 4);

    if (CheckInvalid(site, histology, behavior, flags) == 0) {
      const int h = DigitsValue(histology, 4);
      // These must be caught before the range split, since their values also lie in the table
      // ranges. 8832 with a behavior other than 0 goes on to ConvertMorph1.
      if (h == 8510 || (h == 8832 && behavior[0] == '0') || h == 8930 || h == 9731)
        ConvertSite(site, h, behavior, icd3Histology, icd3Behavior, flags);
      else if (h <= kMorph1Last)
        ConvertMorph1(h, behavior, icd3Histology, icd3Behavior, flags);
      else
        ConvertMorph2(h, behavior, icd3Histology, icd3Behavior, flags);
    }

    // Invalid outranks review. The flags are read again because a table path can also mark the
    // histology invalid after CheckInvalid passed it.
    if (std::memcmp(flags + 1, "000", 3) != 0) return 1;
    if (flags[kReview] == '1') return 2;
    if (flags[kReview] == '2') return 3;
    return 0;
  });
}

int TConvert::CheckInvalid(const char* site, const char* histology, const char* behavior, char* flags) {
  return WithCallPath("CheckInvalid()", [&] {
    // The digit check comes first so that DigitsValue sees digits only. C809 is the last site
    // accepted; C810 is flagged.
    const bool siteValid = (site[0] == 'C' || site[0] == 'c') && IsWellFormedCode(site + 1, 3) &&
                           InRange(DigitsValue(site + 1, 3), 0, 809);
    const bool histologyValid =
        IsWellFormedCode(histology, 4) && InRange(DigitsValue(histology, 4), kMorph1First, kMorph2Last);
    // strchr also finds the terminator, so an empty behavior has to be ruled out first. Only the
    // first character counts.
    const bool behaviorValid = behavior[0] != '\0' && std::strchr("012369", behavior[0]) != nullptr;
    if (!siteValid) flags[kSiteInvalid] = '1';
    if (!histologyValid) flags[kHistologyInvalid] = '1';
    if (!behaviorValid) flags[kBehaviorInvalid] = '1';
    return (siteValid && histologyValid && behaviorValid) ? 0 : 1;
  });
}

void TConvert::ConvertSite(const char* site, int histology, const char* behavior,
                           char* icd3Histology, char* icd3Behavior, char* flags) {
  WithCallPath("ConvertSite()", [&] {
    const int s = DigitsValue(site + 1, 3);
    const char b = behavior[0];
    switch (histology) {
      case 8510:
        // C739 is the one site that settles the new code without review.
        if (s == 739) {
          SetCodes(icd3Histology, icd3Behavior, "8345", b);
        } else {
          SetCodes(icd3Histology, icd3Behavior, "8510", b);
          flags[kReview] = '2';
        }
        break;
      case 8832:  // behavior 0
        SetCodes(icd3Histology, icd3Behavior, InRange(s, 440, 449) ? "8832" : "8831", '0');
        flags[kReview] = '2';
        break;
      case 8930: {
        // The site ranges do not overlap. C182 gives 8936; C649 gives 8966 with behavior 0 but
        // 8935 with behavior 3.
        const char* code = "8935";
        if (InRange(s, 540, 549))
          code = "8930";
        else if (InRange(s, 150, 218) || InRange(s, 260, 269))
          code = "8936";
        else if (b == '0' && s == 649)
          code = "8966";
        SetCodes(icd3Histology, icd3Behavior, code, b);
        flags[kReview] = '1';
        break;
      }
      case 9731:
        SetCodes(icd3Histology, icd3Behavior, InRange(s, 400, 419) ? "9731" : "9734", b);
        flags[kReview] = '1';
        break;
    }
  });
}

void TConvert::ConvertMorph1(int histology, const char* behavior,
                             char* icd3Histology, char* icd3Behavior, char* flags) {
  WithCallPath("ConvertMorph1()", [&] {
    const char status = Morph1Status(histology);
    switch (status) {
      case 'X':
        // The codes keep their presets "9999" and "9".
        flags[kHistologyInvalid] = '1';
        return;
      case 'V':
      case 'H':
      case 'O':
      case 'B':
        KeepCodes(histology, behavior, icd3Histology, icd3Behavior);
        if (status == 'H') flags[kReview] = '1';
        if (status == 'O') flags[kReview] = '2';
        if (status == 'B') HandByBeh(histology, behavior, flags);
        return;
      default:  // a digit or "A"
        break;
    }
    // Runs before the row lookup, whose own review code replaces this one when a row applies. The
    // result therefore lasts where the codes are kept or no row matches.
    if (histology == 8400 || histology == 8640 || histology == 8720 || histology == 8726 || histology == 8890)
      HandByBeh(histology, behavior, flags);
    // A digit status converts that behavior only: with status '3', behavior 3 is looked up and
    // behavior 2 keeps its codes. The blank key is tried only after the status key finds no row.
    if (behavior[0] == status || status == 'A') {
      const char key[2] = {status, '\0'};
      if (ConvertMorph1Conv(histology, behavior, icd3Histology, icd3Behavior, flags, key) == 1)
        ConvertMorph1Conv(histology, behavior, icd3Histology, icd3Behavior, flags, " ");
    } else {
      KeepCodes(histology, behavior, icd3Histology, icd3Behavior);
    }
  });
}

int TConvert::ConvertMorph1Conv(int histology, const char* behavior, char* icd3Histology,
                                char* icd3Behavior, char* flags, const char* key) {
  return WithCallPath("ConvertMorph1Conv()", [&] {
    const char* row = FindMorph1ConvRow(histology, key[0], behavior[0]);
    if (row == nullptr) return 1;
    // In a row, the new histology starts at offset 5, the new behavior is at 9 and the review code
    // at 10. Key 'A' carries the input behavior over instead of taking the row's.
    SetCodes(icd3Histology, icd3Behavior, row + 5, key[0] == 'A' ? behavior[0] : row[9]);
    flags[kReview] = row[10];
    return 0;
  });
}

void TConvert::ConvertMorph2(int histology, const char* behavior,
                             char* icd3Histology, char* icd3Behavior, char* flags) {
  WithCallPath("ConvertMorph2()", [&] {
    const Morph2Row& row = Morph2RowOf(histology);
    // Entries are five characters, four of histology and one of behavior, so index 2 starts at
    // offset 10. The row's last character is the review marker.
    const char* entry = &row[Morph2EntryIndex(behavior[0]) * 5];
    const char marker = row[kMorph2RowLength - 1];
    SetCodes(icd3Histology, icd3Behavior, entry, entry[4]);
    if (std::memcmp(entry, "99999", 5) == 0) flags[kHistologyInvalid] = '1';

    const char b = behavior[0];
    // A digit marker asks for review of that one behavior, 'H' of every behavior.
    if (marker == b || marker == 'H') {
      flags[kReview] = '1';
    } else if (marker == 'O') {
      flags[kReview] = '2';
    } else if (marker == 'B') {
      // Behaviors outside the expected ones get review code 2: 9540 expects 0 or 1, while 9580 and
      // 9760 expect 3.
      const bool review = (histology == 9540 && b != '0' && b != '1') ||
                          (histology == 9580 && b != '3') || (histology == 9760 && b != '3');
      if (review) flags[kReview] = '2';
    }
  });
}

void TConvert::HandByBeh(int histology, const char* behavior, char* flags) {
  WithCallPath("HandByBeh()", [&] {
    // A review code already set is kept. A histology without a row leaves the flags as they are.
    if (flags[kReview] != '0') return;
    const HandByBehRow* row = FindHandByBehRow(histology);
    if (row != nullptr && row->behaviors.find(behavior[0]) == std::string_view::npos) flags[kReview] = '2';
  });
}
