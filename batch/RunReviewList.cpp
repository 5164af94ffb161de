/*
 * Carries a review list through a run: Stage settles the path, Begin hands it to the sink, End
 * lets the sink finish, and Commit renames a staged file into place. Stage has to come before
 * Begin, which passes on the path and descriptor it leaves. Once dropped_ is set, End and Commit
 * return at once, so the failure of an optional list does not end the run.
 */
#include "batch/RunReviewList.h"

#include <cerrno>

#include "OsError.h"
#include "OsNullDevice.h"
#include "batch/UnwritableFile.h"
#include "engine/ICDException.h"

RunReviewList::RunReviewList(const ReviewTarget& target, bool writes, const char* module)
    : target_(target), writes_(writes), module_(module) {}

void RunReviewList::Stage(const NamedFile& list) {
  // staged_ stays false on this way, so Begin passes -1 as the descriptor and Commit has nothing
  // to rename.
  if (list.identity.known && !list.identity.regular) {
    path_ = list.name;
    return;
  }
  switch (file_.Stage(list.name)) {
    case StagedFile::Result::kStaged:
      staged_ = true;
      path_ = file_.TemporaryPath();
      return;
    case StagedFile::Result::kInUse:
      if (target_.optional) break;
      ThrowICDException("Review File \"%s\" is in use by another run.", module_, list.name);
    case StagedFile::Result::kFailed: {
      if (target_.optional) break;
      const int number = errno;
      RefuseToCreate("Review File", list.name, number, CreateFailure(number), module_);
    }
  }
  // Reached only for an optional list; Begin stops the listing later, since Stage has no core to
  // tell.
  dropped_ = true;
}

void RunReviewList::Begin(RecordRun& core) {
  if (target_.sink == nullptr) return;
  if (dropped_) {
    core.StopListing();
    return;
  }
  if (!ToFile()) {
    target_.sink->Begin(nullptr, -1);
    return;
  }
  try {
    target_.sink->Begin(writes_ ? path_.c_str() : os::kNullDevice,
                        writes_ && staged_ ? file_.Descriptor() : -1);
  } catch (ICDException&) {
    if (!target_.optional) throw;
    Drop(core);
  }
}

void RunReviewList::End(RecordRun& core) {
  if (target_.sink == nullptr || dropped_) return;
  try {
    target_.sink->End();
  } catch (ICDException&) {
    if (!target_.optional) throw;
    Drop(core);
  }
}

void RunReviewList::Commit() {
  if (!ToFile() || dropped_) return;
  if (staged_ && !file_.Commit()) {
    // written_ stays false, so Written() does not report a list that never got into place.
    if (target_.optional) return;
    ThrowICDException("Review File \"%s\" could not be put in place: %s.", module_, target_.file,
                      os::ErrnoText(errno).c_str());
  }
  written_ = true;
}

void RunReviewList::Drop(RecordRun& core) {
  dropped_ = true;
  core.StopListing();
}
