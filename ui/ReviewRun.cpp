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
#include "formats/RecordFormats.h"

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

void TfrmConvert::ChooseReviewList(ConversionRequest& request) {
  frmReview->CloseList();  // the run may write the file shown
  DropTemporaryList();
  listedFile_.clear();
  listedCount_ = 0;
  frmReview->ebReviewFile->Text = Trim(frmReview->ebReviewFile->Text);
  TakeIdColumns(request);
  request.review = frmReview->ebReviewFile->Text;
  listedInNamedFile_ = !request.review.empty();
  if (listedInNamedFile_) return;
  temporaryList_ = MakeTemporaryFile();
  request.review = temporaryList_;
  request.reviewOptional = true;
}

void TfrmConvert::TakeIdColumns(ConversionRequest& request) const {
  request.idCol = NumberOrZero(frmReview->ebIdCol);
  request.idLength = NumberOrZero(frmReview->ebIdLength);
  request.id2Col = NumberOrZero(frmReview->ebId2Col);
  request.id2Length = NumberOrZero(frmReview->ebId2Length);
}

void TfrmConvert::KeepReviewList(const RunOutcome& outcome) {
  if (!outcome.reviewWritten) return;
  listedCount_ = outcome.listed;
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
