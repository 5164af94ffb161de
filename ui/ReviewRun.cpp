// The review list of a run from the window, and the Review menu.
//
// A run lists its records for review in the Review File Name when one is
// given, with the same refusals and errors as on the command line; the end of
// such a run offers to show them. Without a name the run lists them in a
// temporary file, to be shown from the Review menu: the window removes it when
// the next run replaces it or the window goes, and a failure of that list
// never fails the run (the menu then has no list to show). A temporary list
// holds at most ReviewList::kMaxRows records (so that it can always be shown;
// some 110 bytes a record on disk); the records beyond are counted, not
// listed. Its name carries the window's process id, so that the lists of a
// window that was killed are found and removed when a window next starts or
// runs.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string_view>
#include <vector>

#include "ConvertForm.h"
#include "OsFile.h"
#include "OsFolder.h"
#include "OsProgram.h"
#include "OsTemp.h"
#include "ReviewForm.h"
#include "ReviewListing.h"
#include "batch/ICDException.h"
#include "batch/Wrapper.h"
#include "review/ReviewFileWriter.h"
#include "review/ReviewList.h"

using namespace vcl;

namespace {

constexpr std::string_view kTemporaryPrefix = "icdconvert-review-";
constexpr std::string_view kTemporarySuffix = ".csv";

std::string NumberOrZero(const TEdit* field) {
  const std::string text = Trim(field->Text);
  return text.empty() ? "0" : text;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in a temporary list's name "PREFIX PID - N SUFFIX", or 0
// when the name is not one.
long OwnerOf(std::string_view name) {
  if (name.size() <= kTemporaryPrefix.size() + kTemporarySuffix.size() || !name.starts_with(kTemporaryPrefix) ||
      !name.ends_with(kTemporarySuffix))
    return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash > 18 || !AllDigits(name.substr(0, dash)) ||
      !AllDigits(name.substr(dash + 1)))
    return 0;
  return std::stol(std::string(name.substr(0, dash)));
}

// The folder's name with the separator it uses.
std::string InFolder(const std::string& folder, std::string_view name) {
  const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder + separator + std::string(name);
}

// A name for a new temporary list of this window; empty when the system
// has no temporary folder.
std::string NewTemporaryListName() {
  static std::atomic<unsigned> counter{0};
  std::string folder;
  if (!os::TempFolder(folder)) return "";
  return InFolder(folder, std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
                              std::to_string(counter++) + std::string(kTemporarySuffix));
}

// Passes the first `limit` records on to the list, and counts them all.
class CappedSink : public ReviewSink {
 public:
  CappedSink(ReviewSink& list, std::int64_t limit) : list_(list), limit_(limit) {}
  void Begin() override { list_.Begin(); }
  void Add(const ReviewRecord& record) override {
    if (added_++ < limit_) list_.Add(record);
  }
  std::int64_t Added() const { return added_; }

 private:
  ReviewSink& list_;
  std::int64_t limit_;
  std::int64_t added_ = 0;
};

}  // namespace

void RemoveStaleTemporaryLists() {
  std::string folder;
  std::vector<std::string> names;
  if (!os::TempFolder(folder) || !os::ListFolder(folder, names)) return;
  for (const std::string& name : names) {
    const long owner = OwnerOf(name);
    if (owner != 0 && owner != static_cast<long>(::getpid()) && !os::ProcessIsRunning(owner))
      os::RemoveFile(InFolder(folder, name).c_str());
  }
}

ReviewListing TfrmConvert::PlanReviewListing(const char* idTitle, const char* id2Title) {
  frmReview->CloseList();  // the run may write the file shown
  DropTemporaryList();
  RemoveStaleTemporaryLists();
  listedFile_.clear();
  listedCount_ = neededCount_ = 0;
  frmReview->ebReviewFile->Text = Trim(frmReview->ebReviewFile->Text);
  ReviewListing listing;
  listing.request = {frmReview->ebReviewFile->Text,  NumberOrZero(frmReview->ebIdCol),
                     NumberOrZero(frmReview->ebIdLength), NumberOrZero(frmReview->ebId2Col),
                     NumberOrZero(frmReview->ebId2Length), idTitle, id2Title};
  listing.input = ebInputFile->Text;
  listing.output = ebOutputFile->Text;
  listing.report = ebReportFile->Text;
  listedInNamedFile_ = !listing.request.file.empty();
  if (!listedInNamedFile_) listing.temporaryList = temporaryList_ = NewTemporaryListName();
  return listing;
}

void TfrmConvert::RunListingForReview(const ReviewListing& listing,
                                      const std::function<void(const RunReviewRequest*)>& run, ListedReview& listed) {
  const review::FixedWidthReview& request = listing.request;
  if (!request.file.empty()) {
    listed.listed = listed.needed =
        review::RunWithReviewFile(request, listing.input, listing.output, listing.report,
                                  [&](const RunReviewRequest& named) { run(&named); });
    listed.file = request.file;
    return;
  }
  if (listing.temporaryList.empty()) {
    run(nullptr);
    return;
  }
  review::ReviewFileWriter list;
  try {
    list.Open(listing.temporaryList, {}, request.idTitle.c_str(), request.id2Title.c_str());
  } catch (ICDException&) {
    run(nullptr);
    return;
  }
  CappedSink capped(list, static_cast<std::int64_t>(review::ReviewList::kMaxRows));
  RunReviewRequest temporary;
  temporary.sink = &capped;
  temporary.idCol = request.idCol.c_str();
  temporary.idLength = request.idLength.c_str();
  temporary.id2Col = request.id2Col.c_str();
  temporary.id2Length = request.id2Length.c_str();
  run(&temporary);
  try {
    listed.listed = list.Finish();
    listed.needed = capped.Added();
    listed.file = listing.temporaryList;
  } catch (ICDException&) {
  }
}

void TfrmConvert::TakeListed(const ListedReview& listed) {
  listedFile_ = listed.file;
  listedCount_ = listed.listed;
  neededCount_ = listed.needed;
}

void TfrmConvert::DropTemporaryList() {
  if (temporaryList_.empty()) return;
  os::RemoveFile(temporaryList_.c_str());
  temporaryList_.clear();
}

// A list in a named file is offered when it holds records; a window already
// showing a list shows the new one.
void TfrmConvert::OfferReviewList() {
  if (frmReview->GetVisible()) {
    if (!listedFile_.empty()) frmReview->ShowList(listedFile_);
    return;
  }
  if (!listedInNamedFile_ || listedCount_ == 0) return;
  const std::string count = std::to_string(listedCount_);
  const std::string text = (listedCount_ == 1 ? "1 record needs" : count + " records need") +
                           " a person's review. They are listed in " + listedFile_ + ".\r\n\r\nShow the list now?";
  if (Application->MessageBox(text, "Records for Review", MB_YESNO) != IDYES) return;
  if (frmReview->ShowList(listedFile_)) frmReview->Show();
}

// The list of the last run, or before any run the file the Review File Name
// names, when it exists.
void TfrmConvert::RecordsForReviewClick(TObject*) {
  if (!frmReview->HasList()) {
    const std::string named = Trim(frmReview->ebReviewFile->Text);
    if (!listedFile_.empty())
      frmReview->ShowList(listedFile_);
    else if (!named.empty() && FileExists(named))
      frmReview->ShowList(named);
  }
  frmReview->Show();
}
