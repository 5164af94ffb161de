// ReviewFileWriter: the review file of a run, written while the run streams.
//
// It is the ReviewSink a run hands its records for review to (RecordRun.h),
// and writes them as CSV (RFC 4180, UTF-8, CR LF line ends; CsvField.h): a
// header row of the titles in ReviewColumns.h, then one row per record, in
// input order: its 1-based record number, its two identification fields, the
// ICD-O-2 site, histology and behavior, the proposed ICD-O-3 histology and
// behavior, the four flags characters one per column, and the reason in words
// (ReviewReason.h). Values are written as they stand in the record, blanks
// included. Memory stays flat: one block of output and one row are held.
//
// Use, for any record format:
//
//   ReviewFileWriter review;
//   review.Open(path, {{"Input File", in}, {"Output File", out}, {"Report File", rep}});
//   ... the run opens and checks its own files; a refusal there: review.Abandon()
//   review.Begin();          (Wrapper calls it through RunReviewRequest)
//   review.Add(record) ...   (RecordRun calls it)
//   std::int64_t listed = review.Finish();
//
// Open refuses, with ICDException and before anything is written, a review
// file that cannot be created (a missing folder is named as such) or that is
// one of the run's files, by identity (links and other spellings included),
// not by spelling, or that another run is writing (it stays marked as in use
// by this run until closed). It creates a missing file but changes no existing one:
// only Begin empties the file and writes the header. A run that fails after
// Begin leaves the rows listed before the failure (Abandon closes the file);
// one refused before Begin leaves no file that Open created (Abandon removes
// it). A write that fails (a full disk) is never silent: Finish raises
// ICDException saying how many rows are missing. Every ICDException carries
// the call-path entry of the function that raised it, "... of CReviewFile".
#ifndef ICD_REVIEW_REVIEWFILEWRITER_H
#define ICD_REVIEW_REVIEWFILEWRITER_H

#include <cstdint>
#include <initializer_list>
#include <string>

#include "batch/RecordRun.h"
#include "platform/text/TextWriter.h"

namespace review {

// A file of the run, as the user named it, with the name of its field
// ("Input File", "Output File", "Report File") for messages.
struct RunFileName {
  const char* field;
  const char* path;
};

class ReviewFileWriter : public ReviewSink {
 public:
  ReviewFileWriter();
  ~ReviewFileWriter() override;  // abandons a file not finished
  ReviewFileWriter(const ReviewFileWriter&) = delete;
  ReviewFileWriter& operator=(const ReviewFileWriter&) = delete;

  // The identification columns are titled idTitle and id2Title.
  void Open(const std::string& path, std::initializer_list<RunFileName> runFiles, const char* idTitle = "ID",
            const char* id2Title = "ID2");
  void Begin() override;
  void Add(const ReviewRecord& record) override;
  // Writes what is left and closes; returns the number of records listed.
  std::int64_t Finish();
  // Closes an unfinished file: removed when it was created and never begun.
  void Abandon();

  std::int64_t Listed() const { return listed_; }
  const std::string& Path() const { return path_; }

 private:
  [[noreturn]] void Refuse(const char* field);
  void Put(const std::string& bytes);

  TextWriter file_;
  std::string path_;
  std::string idTitle_, id2Title_;
  std::string row_;     // the row being built, reused
  std::string reason_;  // its reason, reused
  std::int64_t listed_ = 0;
  bool begun_ = false;
};

}  // namespace review

#endif  // ICD_REVIEW_REVIEWFILEWRITER_H
