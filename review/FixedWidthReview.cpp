/*
 * Wraps a run so that its review records go to a ReviewFileWriter: the file is opened, handed to
 * the callback as the request's sink, and finished after the callback returns.
 */
#include "review/FixedWidthReview.h"

#include "review/ReviewFileWriter.h"

namespace review {

std::int64_t RunWithReviewFile(const FixedWidthReview& review, const std::string& input, const std::string& output,
                               const std::string& report, const std::function<void(const RunReviewRequest&)>& run) {
  ReviewFileWriter file;
  file.Open(review.file, {{"Input File", input.c_str()}, {"Output File", output.c_str()}, {"Report File", report.c_str()}});
  RunReviewRequest request;
  // The sink is a local object, so the callback must not keep the request for use after it
  // returns.
  request.sink = &file;
  request.idCol = review.idCol.c_str();
  request.idLength = review.idLength.c_str();
  request.id2Col = review.id2Col.c_str();
  request.id2Length = review.id2Length.c_str();
  run(request);  // an exception leaves the file to ~ReviewFileWriter, which abandons it
  return file.Finish();
}

}  // namespace review
