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
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <vector>

#include "ConvertForm.h"
#include "OsFile.h"
#include "OsFolder.h"
#include "OsProgram.h"
#include "OsTemp.h"
#include "ReviewForm.h"
#include "RunMessages.h"
#include "TemporaryReviewLists.h"
#include "formats/RecordFormats.h"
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
// when the name is not one (or its number is not a process id).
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
  long pid = 0;
  const std::string_view digits = name.substr(0, dash);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  return error == std::errc() && end == digits.data() + digits.size() ? pid : 0;
}

// The folder's name with the separator it uses.
std::string InFolder(const std::string& folder, std::string_view name) {
  const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
  return folder + separator + std::string(name);
}

// A new temporary list of this window, made empty and its own (created
// exclusively, readable by its user alone) so that nothing another user
// placed under a name it could guess (a pipe, a link) receives the list;
// the run then replaces it. Empty when no such file can be made.
std::string NewTemporaryList() {
  constexpr int kTries = 100;
  static std::atomic<unsigned> counter{0};
  std::string folder;
  if (!os::TempFolder(folder)) return "";
  os::OpenMode mode;
  mode.write = mode.create = mode.exclusive = true;
  mode.permissions = 0600;
  for (int i = 0; i < kTries; ++i) {
    const std::string name = InFolder(folder, std::string(kTemporaryPrefix) + std::to_string(os::OwnProcessId()) + "-" +
                                                  std::to_string(counter++) + std::string(kTemporarySuffix));
    const int fd = os::OpenFile(name.c_str(), mode);
    if (fd >= 0) {
      os::CloseFile(fd);
      return name;
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

}  // namespace

void RemoveStaleTemporaryLists() {
  std::string folder;
  std::vector<std::string> names;
  if (!os::TempFolder(folder) || !os::ListFolder(folder, names)) return;
  for (const std::string& name : names) {
    const long owner = OwnerOf(name);
    if (owner != 0 && owner != os::OwnProcessId() && !os::ProcessIsRunning(owner))
      os::RemoveFile(InFolder(folder, name).c_str());
  }
}

void TfrmConvert::ChooseReviewList(ConversionRequest& request) {
  frmReview->CloseList();  // the run may write the file shown
  DropTemporaryList();
  RemoveStaleTemporaryLists();
  listedFile_.clear();
  listedCount_ = neededCount_ = 0;
  frmReview->ebReviewFile->Text = Trim(frmReview->ebReviewFile->Text);
  TakeIdColumns(request);
  request.review = frmReview->ebReviewFile->Text;
  listedInNamedFile_ = !request.review.empty();
  if (listedInNamedFile_) return;
  temporaryList_ = NewTemporaryList();
  request.review = temporaryList_;
  request.reviewOptional = true;
  request.reviewRowLimit = static_cast<std::int64_t>(review::ReviewList::kMaxRows);
}

void TfrmConvert::TakeIdColumns(ConversionRequest& request) const {
  request.idCol = NumberOrZero(frmReview->ebIdCol);
  request.idLength = NumberOrZero(frmReview->ebIdLength);
  request.id2Col = NumberOrZero(frmReview->ebId2Col);
  request.id2Length = NumberOrZero(frmReview->ebId2Length);
}

void TfrmConvert::KeepReviewList(const icd::Result& result) {
  if (!result.reviewWritten) return;
  listedCount_ = result.listed;
  neededCount_ = result.needed;
  listedFile_ = listedInNamedFile_ ? frmReview->ebReviewFile->Text : temporaryList_;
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
  const std::string text = ShowReviewListQuestion(listedCount_, listedFile_);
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
