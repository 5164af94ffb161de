// Saves a picture of the conversion window, filled in as for the bundled
// example, to the PNG file named by the first argument, with a second
// argument a picture of the review list of the example's run, and with a
// third a picture of the preview of the example with its site column one
// off. Run by docs/screenshot.sh on Qt's offscreen platform, from the top of
// the tree.
#include <cstdio>
#include <filesystem>

#include <QMainWindow>
#include <QPixmap>

#include "ConvertForm.h"
#include "PreviewForm.h"
#include "ReviewForm.h"
#include "formats/RecordFormats.h"
#include "vcl/qt/QtHandles.h"

using namespace vcl;

namespace {

// Converts the example with a review list into a temporary folder and draws
// the list as the review window shows it.
bool SaveReviewPicture(const char* picture) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "icdconvert-screenshot";
  std::filesystem::create_directories(folder);
  const std::string out = (folder / "sample.out").string(), report = (folder / "sample.rpt").string();
  const std::string list = (folder / "sample-review.csv").string();
  ConversionRequest request;
  request.input = "examples/sample.txt";
  request.output = out;
  request.report = report;
  request.inLength = request.outLength = "60";
  request.siteCol = "11", request.histCol = "21", request.behCol = "25";
  request.icd3HistCol = "31", request.icd3BehCol = "35", request.conversionCol = "46", request.flagsCol = "41";
  request.review = list;
  request.idCol = "1", request.idLength = "10";
  FindRecordFormat("fixed-width")->run(request, nullptr);
  TfrmReview* review = frmConvert->frmReview;
  review->ebReviewFile->Text = "sample-review.csv";
  review->ebIdCol->Text = "1";
  review->ebIdLength->Text = "10";
  if (!review->ShowList(list)) return false;
  review->Show();
  const bool saved = QtWidget(review)->grab().save(QString::fromLocal8Bit(picture), "PNG");
  std::filesystem::remove_all(folder);
  return saved;
}

// The preview as Review > Preview... shows it, with the site column one off:
// the strips show the code read one byte late, and the warning says so.
bool SavePreviewPicture(const char* picture) {
  frmConvert->ebSiteCol->Text = "12";
  frmConvert->frmReview->ebIdCol->Text = "1";
  frmConvert->frmReview->ebIdLength->Text = "10";
  frmConvert->PreviewClick(nullptr);
  return QtWidget(frmConvert->frmPreview)->grab().save(QString::fromLocal8Bit(picture), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: window_screenshot OUTPUT.png [REVIEW.png [PREVIEW.png]]\n");
    return 2;
  }
  Application->Initialize(argc, argv);
  Application->CreateForm(frmConvert);
  frmConvert->ebInputFile->Text = "examples/sample.txt";
  frmConvert->ebSiteCol->Text = "11";
  frmConvert->ebHistCol->Text = "21";
  frmConvert->ebBehCol->Text = "25";
  frmConvert->ebInLength->Text = "60";
  frmConvert->ebOutputFile->Text = "sample.out";
  frmConvert->ebICD3HistCol->Text = "31";
  frmConvert->ebICD3BehCol->Text = "35";
  frmConvert->ebConversion->Text = "46";
  frmConvert->ebFlagsCol->Text = "41";
  frmConvert->ebOutLength->Text = "60";
  frmConvert->ebReportFile->Text = "sample.rpt";
  frmConvert->Show();
  bool saved = QtWidget(frmConvert)->grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
  if (saved && argc >= 3) saved = SaveReviewPicture(argv[2]);
  if (saved && argc == 4) saved = SavePreviewPicture(argv[3]);
  Application->Finalize();
  return saved ? 0 : 1;
}
