// Not a test: shows the window of the Windows build in a state worth a
// picture, and stays until it is ended (docs/screenshot-windows.sh takes the
// picture from the screen, title bar and all):
//
//   window_states review [ROWS]  the review window with a list of a million records
//   window_states progress   the progress window of a run whose input (a pipe)
//                            sent some records and then nothing
//   window_states preview    the preview of the example (started in examples/,
//                            with sample.cvt) with its site column one off
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>

#include "ConvertForm.h"
#include "PreviewForm.h"
#include "ReviewForm.h"
#include "SampleReviewList.h"
#include "vcl/win32/Win32Handles.h"  // last: windows.h's macros would rename the program's own names

using namespace vcl;

namespace {

std::string TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1] = L"";
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  return Utf8(folder, length);
}

// A list of a million records, as a run writes it (each kind of reason in
// turn, IDs of eight digits), shown in the review window.
void ShowReviewList(std::int64_t rows) {
  const std::string list = TemporaryFolder() + "icdconvert-screenshot-review.csv";
  WriteSampleReviewList(list, rows);
  TfrmReview* review = frmConvert->frmReview;
  NameSampleReviewList(review, list);
  if (!review->ShowList(list)) return;
  Application->MainForm = review;  // shown alone: nothing lies over it
}

// The progress window as a run over a pipe shows it once the pipe has sent
// some 4,000 records and then stalled: the records so far, a busy bar (a
// pipe's size is not known). (The run's own check that its input exists does
// not take a named pipe, so the window is shown as the run shows it.)
void ShowStalledProgress() {
  frmConvert->Show();
  std::unique_ptr<TProgressWindow> window = Application->ShowProgress("Convert", "Converting... 4,096 records read");
  window->SetPosition(-1);
  for (;;) {
    Application->ProcessMessages();
    Sleep(50);
  }
}

// The preview as Review > Preview... shows it, with the site column one off:
// the strips show the code read one byte late, and the warning says so.
void ShowPreview() {
  frmConvert->LoadSettingsFile("sample.cvt");
  frmConvert->ebSiteCol->Text = "12";
  frmConvert->frmReview->ebIdCol->Text = "1";
  frmConvert->frmReview->ebIdLength->Text = "10";
  frmConvert->PreviewClick(nullptr);
  Application->MainForm = frmConvert->frmPreview;  // shown alone: nothing lies over it
}

}  // namespace

int main(int argc, char** argv) {
  const std::string state = argc >= 2 ? argv[1] : "";
  if (state != "review" && state != "progress" && state != "preview") {
    std::fprintf(stderr, "usage: window_states review|progress|preview\n");
    return 2;
  }
  Application->Initialize(argc, argv);
  Application->CreateForm(frmConvert);
  if (state == "review")
    ShowReviewList(argc == 3 ? std::atol(argv[2]) : 1000000);
  else if (state == "preview")
    ShowPreview();
  else
    ShowStalledProgress();
  Application->Run();
  Application->Finalize();
  return 0;
}
