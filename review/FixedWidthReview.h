// FixedWidthReview: a fixed-width run (Wrapper) that also writes a review
// file, for the command line and the window alike.
//
// RunWithReviewFile opens the review file with its refusals (it must not be
// the run's input, output or report), runs `run` with the request to hand to
// Wrapper, and finishes the file. When the run raises, the review file is
// abandoned (ReviewFileWriter.h) and the same exception goes on. Returns the
// number of records listed.
#ifndef ICD_REVIEW_FIXEDWIDTHREVIEW_H
#define ICD_REVIEW_FIXEDWIDTHREVIEW_H

#include <cstdint>
#include <functional>
#include <string>

#include "batch/Wrapper.h"

namespace review {

// The review file of a fixed-width run and where its records name themselves:
// 1-based columns and lengths as decimal text, "0" for an ID left out.
struct FixedWidthReview {
  std::string file;
  std::string idCol = "0", idLength = "0";
  std::string id2Col = "0", id2Length = "0";
};

std::int64_t RunWithReviewFile(const FixedWidthReview& review, const std::string& input, const std::string& output,
                               const std::string& report, const std::function<void(const RunReviewRequest&)>& run);

}  // namespace review

#endif  // ICD_REVIEW_FIXEDWIDTHREVIEW_H
