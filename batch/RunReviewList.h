// RunReviewList: the life of a run's review list, the same for every format:
// where its sink writes, and when the list is put in place.
//
// A list to a file is claimed and staged with the run's other files (a list
// to a pipe or a device is written straight there) and put in place only by a
// run that succeeds, so that an older list stays exactly as it was after any
// other run. A run that writes nothing lists to the null device (a dry run:
// the records it would list are counted) or not at all (a preview). An
// optional list (ReviewTarget::optional: one nobody asked for by name) that
// cannot be staged, begun or ended is dropped: the run goes on without it.
#ifndef ICD_BATCH_RUNREVIEWLIST_H
#define ICD_BATCH_RUNREVIEWLIST_H

#include <string>

#include "batch/RecordRun.h"
#include "batch/RunRefusals.h"
#include "batch/StagedFile.h"

// Where a run lists its records for review: `sink` receives them; when `file`
// names a file, the run stages it and hands the sink the path to write
// (ReviewSink::Begin). An `optional` list is one nobody asked for by name (the
// window's own): when it cannot be written, the run goes on without it.
struct ReviewTarget {
  ReviewSink* sink = nullptr;
  const char* file = nullptr;
  bool optional = false;
};

class RunReviewList {
 public:
  // `writes`: the run writes its files (not a dry run or a preview).
  RunReviewList(const ReviewTarget& target, bool writes, const char* module);

  bool ToFile() const { return target_.sink != nullptr && target_.file != nullptr; }
  bool Optional() const { return target_.optional; }
  NamedFile Named() const { return ::Named("Review File", target_.file); }

  // Claims and stages the list's file, unless it is a pipe or a device;
  // raises ICDException (an optional list is dropped instead).
  void Stage(const NamedFile& list);
  // Hands the sink where it writes; a dropped list stops the listing.
  void Begin(RecordRun& core);
  // The sink writes what is left; a failure raises ICDException (an
  // optional list is dropped instead).
  void End(RecordRun& core);
  // True when the list is put in place together with the output and the
  // report, all or none (a staged list someone asked for by name).
  bool CommitsWithTheRun() const { return ToFile() && !dropped_ && staged_ && !target_.optional; }
  StagedFile& Staged() { return file_; }
  void Committed() { written_ = true; }
  // Puts the list in place on its own; raises ICDException when it cannot
  // (an optional list is left out instead).
  void Commit();
  // The list is in place, whole.
  bool Written() const { return written_; }

 private:
  void Drop(RecordRun& core);

  ReviewTarget target_;
  bool writes_;
  const char* module_;
  StagedFile file_;
  std::string path_;  // where the sink writes
  bool staged_ = false;
  bool dropped_ = false;
  bool written_ = false;
};

#endif  // ICD_BATCH_RUNREVIEWLIST_H
