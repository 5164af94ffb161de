// Draws the pictures of docs/, from the top of the tree (docs/screenshot.sh
// runs it on an X display of its own with a window manager, at 96 dpi and at
// 125 %; each picture is the window with the frame the manager drew, cut from
// the screen; on Qt's offscreen platform, the window's own drawing):
//
//   window_screenshot FOLDER [SUFFIX]
//
// FOLDER/window.png, window-naaccr-xml.png and window-csv.png: the conversion
// window for each record format, filled in as for the bundled example;
// review-window.png: the review table of a list of a million records;
// preview-window.png: the preview of the example with its site column one
// off; progress-window.png: the progress window of a run whose input (a
// FIFO) stalls after a few records. SUFFIX goes before ".png" ("-125", say).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include "BackgroundRun.h"
#include "ConvertForm.h"
#include "PreviewForm.h"
#include "ReviewForm.h"
#include "SampleReviewList.h"
#include "vcl/Native.h"
#include "vcl/qt/QtHandles.h"

using namespace vcl;

namespace {

namespace fs = std::filesystem;

// Lets the window system and the window manager catch up (map, frame, paint).
void Settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool Save(QWidget* widget, const std::string& file) {
  QWidget* window = widget->window();
  QPixmap picture;
  if (QGuiApplication::platformName() == "xcb") {
    window->raise();
    window->activateWindow();
    Settle();
    const QRect frame = window->frameGeometry();
    picture = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  } else {
    picture = widget->grab();
  }
  const bool saved = picture.save(QString::fromStdString(file), "PNG");
  if (!saved) std::fprintf(stderr, "window_screenshot: cannot write %s\n", file.c_str());
  return saved;
}

void FillAsTheExample() {
  const std::pair<TEdit*, const char*> fields[] = {
      {frmConvert->ebInputFile, "examples/sample.txt"}, {frmConvert->ebSiteCol, "11"},
      {frmConvert->ebHistCol, "21"},                    {frmConvert->ebBehCol, "25"},
      {frmConvert->ebInLength, "60"},                   {frmConvert->ebOutputFile, "sample.out"},
      {frmConvert->ebICD3HistCol, "31"},                {frmConvert->ebICD3BehCol, "35"},
      {frmConvert->ebConversion, "46"},                 {frmConvert->ebFlagsCol, "41"},
      {frmConvert->ebOutLength, "60"},                  {frmConvert->ebReportFile, "sample.rpt"}};
  for (const auto& [box, text] : fields) box->Text = text;
}

// The window in each record format: fixed width as the example fills it;
// NAACCR XML and delimited text with their own file names (the column names
// left empty, so their boxes show the NAACCR names they take).
bool SaveFormatPictures(const std::string& folder, const std::string& suffix) {
  FillAsTheExample();
  frmConvert->Show();
  if (!Save(QtWidget(frmConvert), folder + "/window" + suffix + ".png")) return false;
  frmConvert->rbNaaccrXml->Checked = true;
  frmConvert->RecordFormatClick(nullptr);
  frmConvert->ebInputFile->Text = "registry.xml.gz";
  frmConvert->ebOutputFile->Text = "registry-icdo3.xml.gz";
  if (!Save(QtWidget(frmConvert), folder + "/window-naaccr-xml" + suffix + ".png")) return false;
  frmConvert->rbDelimitedText->Checked = true;
  frmConvert->RecordFormatClick(nullptr);
  frmConvert->ebInputFile->Text = "extract.csv";
  frmConvert->ebOutputFile->Text = "converted.csv";
  const bool saved = Save(QtWidget(frmConvert), folder + "/window-csv" + suffix + ".png");
  frmConvert->rbFixedWidth->Checked = true;
  frmConvert->RecordFormatClick(nullptr);
  FillAsTheExample();
  return saved;
}

// A list of a million records, as a run writes it (each kind of reason in
// turn, IDs of eight digits), shown in the review window.
bool SaveReviewPicture(const std::string& folder, const std::string& suffix) {
  const fs::path work = fs::temp_directory_path() / "icdconvert-screenshot";
  fs::create_directories(work);
  const std::string list = (work / "review.csv").string();
  WriteSampleReviewList(list, 1000000);
  TfrmReview* review = frmConvert->frmReview;
  NameSampleReviewList(review, list);
  const bool shown = review->ShowList(list);
  review->Show();
  const bool saved = shown && Save(QtWidget(review), folder + "/review-window" + suffix + ".png");
  review->CloseList();
  review->Close();
  review->ebReviewFile->Text = "";
  fs::remove_all(work);
  return saved;
}

// The preview as Review > Preview... shows it, with the site column one off:
// the strips show the code read one byte late, and the warning says so.
bool SavePreviewPicture(const std::string& folder, const std::string& suffix) {
  FillAsTheExample();
  frmConvert->ebSiteCol->Text = "12";
  frmConvert->frmReview->ebIdCol->Text = "1";
  frmConvert->frmReview->ebIdLength->Text = "10";
  frmConvert->PreviewClick(nullptr);
  const bool saved = Save(QtWidget(frmConvert->frmPreview), folder + "/preview-window" + suffix + ".png");
  frmConvert->frmPreview->Close();
  FillAsTheExample();
  frmConvert->frmReview->ebIdCol->Text = "";
  frmConvert->frmReview->ebIdLength->Text = "";
  return saved;
}

// A run over a FIFO that sends a few records and then nothing: the picture is
// taken while its progress window is up, which is then cancelled.
bool SaveProgressPicture(const std::string& folder, const std::string& suffix) {
  const fs::path work = fs::temp_directory_path() / "icdconvert-screenshot-run";
  fs::create_directories(work);
  const std::string fifo = (work / "in.fifo").string();
  ::mkfifo(fifo.c_str(), 0600);
  std::atomic<bool> end{false};
  std::thread writer([&] {
    int fd = -1;
    while (fd < 0 && !end) {  // without blocking, so that a run that never opens it cannot hang the program
      fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd < 0) return;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string record(60, ' ');  // as the example's layout has it
    record.replace(0, 10, "0000000001").replace(10, 4, "C509").replace(20, 4, "8140")[24] = '3';
    std::string records;
    for (int i = 0; i < 5000; ++i) records += record + "\n";
    if (::write(fd, records.data(), records.size()) < 0) std::perror("window_screenshot");
    while (!end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::close(fd);
  });
  frmConvert->ebInputFile->Text = fifo;
  frmConvert->ebOutputFile->Text = (work / "out.txt").string();
  frmConvert->ebReportFile->Text = (work / "report.txt").string();
  bool saved = false;
  QTimer::singleShot(2500, [&] {
    auto* progress = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (progress == nullptr) return;
    saved = Save(progress, folder + "/progress-window" + suffix + ".png");
    progress->reject();  // Cancel
  });
  QTimer::singleShot(5000, [&] { end = true; });  // the run stops at the end of its input if not before
  frmConvert->pbRunClick(nullptr);
  end = true;
  writer.join();
  fs::remove_all(work);
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: window_screenshot FOLDER [SUFFIX]\n");
    return 2;
  }
  const std::string folder = argv[1], suffix = argc == 3 ? argv[2] : "";
  Application->Initialize(argc, argv);
  Application->CreateForm(frmConvert);
  bool saved = SaveFormatPictures(folder, suffix) && SaveReviewPicture(folder, suffix) &&
               SavePreviewPicture(folder, suffix);
  struct : TDialogHost {  // the boxes at the end of the run are answered, not shown
    int MessageBox(TWindowHandle, const std::string&, const std::string&, int) override { return IDOK; }
    bool ExecuteFileDialog(TWindowHandle, const TFileDialogSetup&, std::string&) override { return false; }
    std::unique_ptr<TProgressWindow> ShowProgress(TWindowHandle owner, const std::string& caption,
                                                  const std::string& text) override {
      return native::DialogHost().ShowProgress(owner, caption, text);
    }
  } answers;
  SetDialogHost(&answers);
  saved = saved && SaveProgressPicture(folder, suffix);
  SetDialogHost(nullptr);
  Application->Finalize();
  if (BackgroundRun::StillRunning() > 0) std::_Exit(saved ? 0 : 1);
  return saved ? 0 : 1;
}
