// ReviewFileWriter: the review file of a run, written while the run streams.
//
// It is the ReviewSink a run hands its records for review to (RecordRun.h),
// and writes them as CSV (RFC 4180, UTF-8, CR LF line ends; CsvField.h): a
// header row of the titles in ReviewColumns.h, then one row per record, in
// input order: its 1-based record number, its two identification fields, the
// ICD-O-2 site, histology and behavior, the proposed ICD-O-3 histology and
// behavior, the four flags characters one per column, and the reason in words
// (ReviewReason.h). Values are written as they stand in the record, blanks
// included. Memory stays flat: one block of output, one row and the ends of
// rows for a fixed number of code combinations are held.
//
// A run stages the list's file with its own files (batch/ConversionRun.h):
// it calls Begin with the new, empty file to write, Add for each
// record, and End, which raises ICDException saying how many rows are
// missing when a write failed (a full disk); the run puts the file in place
// only when it succeeds. Messages name the list by the name it was made with.
// Every ICDException carries the call-path entry of the function that raised
// it, "... of CReviewFile".
#ifndef ICD_REVIEW_REVIEWFILEWRITER_H
#define ICD_REVIEW_REVIEWFILEWRITER_H

#include <cstdint>
#include <memory>
#include <string>

#include "batch/RecordRun.h"
#include "platform/text/TextWriter.h"

namespace review {

class ReviewFileWriter : public ReviewSink {
 public:
  // The list called `name` in messages, its identification columns titled
  // idTitle and id2Title.
  explicit ReviewFileWriter(std::string name = "", std::string idTitle = "ID", std::string id2Title = "ID2");
  ~ReviewFileWriter() override;
  ReviewFileWriter(const ReviewFileWriter&) = delete;
  ReviewFileWriter& operator=(const ReviewFileWriter&) = delete;

  // Writes the header row to the open descriptor (left open by End), or
  // when it is -1 to path, opened and emptied.
  void Begin(const char* path, int descriptor = -1) override;
  void Add(const ReviewRecord& record) override;
  // Writes what is left and closes.
  void End() override;

  // Lists the first `rows` records handed to Add and only counts the rest
  // (negative: every record is listed).
  void LimitRows(std::int64_t rows) { rowLimit_ = rows; }

  // Records listed in the file, and records handed to Add (more than listed
  // when the rows were limited).
  std::int64_t Listed() const { return listed_; }
  std::int64_t Needed() const { return needed_; }
  const std::string& Name() const { return name_; }

 private:
  void Put(const std::string& bytes);

  struct RowTails;

  TextWriter file_;
  std::string name_;
  std::string idTitle_, id2Title_;
  std::string row_;  // a row too long for the file's buffer, built aside
  std::unique_ptr<RowTails> tails_;
  std::int64_t listed_ = 0;
  std::int64_t needed_ = 0;
  std::int64_t rowLimit_ = -1;
};

}  // namespace review

#endif  // ICD_REVIEW_REVIEWFILEWRITER_H
