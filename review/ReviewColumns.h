// ReviewColumns: the columns of a review file, in file order, shared by the
// writer and the reader of the file. The two identification columns carry the
// titles the run gives them (for a fixed-width run "ID" and "ID2"); every
// other title is fixed, so a reader can tell a review file from any other CSV.
#ifndef ICD_REVIEW_REVIEWCOLUMNS_H
#define ICD_REVIEW_REVIEWCOLUMNS_H

#include <array>

namespace review {

enum Column : int {
  kRecord,
  kId,
  kId2,
  kSite,
  kHistology,
  kBehavior,
  kNewHistology,
  kNewBehavior,
  kHandReview,
  kInvalidSite,
  kInvalidHistology,
  kInvalidBehavior,
  kReason,
  kColumnCount
};

inline constexpr std::array<const char*, kColumnCount> kTitles = {
    "Record",           "ID",           "ID2",           "Site",           "ICD-O-2 Histology",
    "ICD-O-2 Behavior", "ICD-O-3 Histology", "ICD-O-3 Behavior", "Hand Review", "Invalid Site",
    "Invalid Histology", "Invalid Behavior", "Reason"};

}  // namespace review

#endif  // ICD_REVIEW_REVIEWCOLUMNS_H
