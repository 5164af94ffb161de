// The review list of a run from the window, and the Review menu.
//
// A run lists its records for review in the Review File Name when one is
// given, with the same refusals and errors as on the command line; the end of
// such a run offers to show them. Without a name the run lists them in a
// temporary file, to be shown from the Review menu: the window removes it when
// the next run replaces it or the window goes, and a failure of that list
// never fails the run (the menu then has no list to show).
#include <cstdio>

#include "ConvertForm.h"
#include "OsFile.h"
#include "OsTemp.h"
#include "ReviewForm.h"
#include "batch/ICDException.h"
#include "batch/Wrapper.h"
#include "review/FixedWidthReview.h"
#include "review/ReviewFileWriter.h"

using namespace vcl;

namespace {

std::string NumberOrZero(const TEdit* field) {
  const std::string text = Trim(field->Text);
  return text.empty() ? "0" : text;
}

std::string MakeTemporaryFile() {
  std::string folder, name;
  if (!os::TempFolder(folder) || !os::MakeTempFile(folder, "icdconvert-review-", name)) return "";
  return name;
}

}  // namespace

void TfrmConvert::RunListingForReview(const std::function<void(const RunReviewRequest*)>& run) {
  frmReview->CloseList();  // the run may write the file shown
  DropTemporaryList();
  listedFile_.clear();
  listedCount_ = 0;
  frmReview->ebReviewFile->Text = Trim(frmReview->ebReviewFile->Text);
  review::FixedWidthReview request{frmReview->ebReviewFile->Text,  NumberOrZero(frmReview->ebIdCol),
                                   NumberOrZero(frmReview->ebIdLength), NumberOrZero(frmReview->ebId2Col),
                                   NumberOrZero(frmReview->ebId2Length)};
  listedInNamedFile_ = !request.file.empty();
  if (listedInNamedFile_) {
    listedCount_ = review::RunWithReviewFile(request, ebInputFile->Text, ebOutputFile->Text, ebReportFile->Text,
                                             [&](const RunReviewRequest& listing) { run(&listing); });
    listedFile_ = request.file;
    return;
  }

  temporaryList_ = MakeTemporaryFile();
  if (temporaryList_.empty()) {
    run(nullptr);
    return;
  }
  review::ReviewFileWriter list;
  try {
    list.Open(temporaryList_, {});
  } catch (ICDException&) {
    run(nullptr);
    return;
  }
  RunReviewRequest listing;
  listing.sink = &list;
  listing.idCol = request.idCol.c_str();
  listing.idLength = request.idLength.c_str();
  listing.id2Col = request.id2Col.c_str();
  listing.id2Length = request.id2Length.c_str();
  run(&listing);
  try {
    listedCount_ = list.Finish();
    listedFile_ = temporaryList_;
  } catch (ICDException&) {
  }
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
