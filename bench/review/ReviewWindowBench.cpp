// Opens a review list of a million rows in the review window, on Qt's
// offscreen platform, and prints how long it takes until the first rows are
// drawn, then how long a sort by a column, a filter by reason and a key typed
// in the table take, and the memory the open list adds. For each step it also
// prints the longest time the window's thread went without handling its
// events (a timer asks every 5 ms): what a person would see as a frozen
// window.
//
//   review_window_bench WORK_FOLDER [ROWS]   (default 1000000)
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QTableView>
#include <QTimer>

#include "ConvertForm.h"
#include "ReviewForm.h"
#include "review/ReviewColumns.h"
#include "review/ReviewFileWriter.h"
#include "vcl/qt/QtHandles.h"

namespace {

// Site, histology and behavior of the listed records: hand review 1 and 2,
// and each kind of invalid code, in turn.
const char* const kCodes[] = {"C50081200", "C50087201", "D50080003", "C50079993", "C50080004", "C42199811"};

// The listed records as a run would hand them over, each through the engine.
void WriteList(const std::string& path, long rows) {
  review::ReviewFileWriter writer(path);
  writer.Begin(path.c_str());
  RecordRun run(false, &writer);
  char id[16], tumor[4];
  for (long i = 0; i < rows; ++i) {
    RecordCodes codes;
    const char* code = kCodes[i % 6];
    std::memcpy(codes.site, code, 4);
    std::memcpy(codes.histology, code + 4, 4);
    codes.behavior[0] = code[8];
    std::snprintf(id, sizeof id, "%08ld", (i * 7919) % 100000000);
    std::snprintf(tumor, sizeof tumor, "%02ld", i % 5 + 1);
    run.Convert(codes, {id, tumor});
  }
  writer.End();
}

struct Timing {
  double wall;       // milliseconds
  double processor;  // milliseconds of this process (user + system)
  double frozen;     // the longest stretch without events handled, milliseconds
};

// Notes the longest stretch between two of its timer's ticks.
class FreezeWatch {
 public:
  FreezeWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const auto now = std::chrono::steady_clock::now();
      longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
      last_ = now;
    });
  }
  void Start() {
    longest_ = 0;
    last_ = std::chrono::steady_clock::now();
    timer_.start();
  }
  double Stop() {
    QApplication::processEvents();  // the tick due when the step ended
    timer_.stop();
    return longest_;
  }

 private:
  QTimer timer_;
  std::chrono::steady_clock::time_point last_;
  double longest_ = 0;
};

double ProcessorMilliseconds() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) / 1e3;
}

Timing TimeOf(const std::function<void()>& step) {
  static FreezeWatch* watch = new FreezeWatch;
  watch->Start();
  const auto start = std::chrono::steady_clock::now();
  const double processor = ProcessorMilliseconds();
  step();
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ProcessorMilliseconds() - processor;
  return {wall, cpu, watch->Stop()};
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s WORK_FOLDER [ROWS]\n", argv[0]);
    return 2;
  }
  const std::string path = std::string(argv[1]) + "/bench-review.csv";
  const long rows = argc > 2 ? std::atol(argv[2]) : 1000000;
  WriteList(path, rows);
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  std::printf("review list: %ld rows, %.1f MB\n", rows, static_cast<double>(file.tellg()) / 1e6);
  {  // read it once, as a list just written by a run is in the page cache
    std::ifstream warm(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    while (warm.read(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  vcl::Application->Initialize(qtArgc, argv);
  vcl::Application->CreateForm(frmConvert);
  TfrmReview* window = frmConvert->frmReview;
  const double before = ResidentMegabytes();
  const Timing firstRows = TimeOf([&] {
    window->ShowList(path);
    window->Show();
    vcl::QtWidget(window)->grab();  // draws the window and the rows in view
  });
  const double added = ResidentMegabytes() - before;
  const Timing sorted = TimeOf([&] {
    window->grRecordsColumnClick(nullptr, review::kId);
    vcl::QtWidget(window)->grab();
  });
  const Timing filtered = TimeOf([&] {
    window->cbReason->ItemIndex = 2;  // hand review 2
    window->cbReasonChange(nullptr);
    vcl::QtWidget(window)->grab();
  });
  const Timing typed = TimeOf([&] {  // a letter that starts no value (a search would read every row)
    auto* table = static_cast<QTableView*>(vcl::QtWidget(window->grRecords));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    QApplication::sendEvent(table, &press);
    vcl::QtWidget(window)->grab();
  });
  std::printf("%-32s %9s %14s %12s\n", "", "wall ms", "processor ms", "frozen ms");
  for (const auto& [name, timing] : {std::pair{"first rows drawn after opening", firstRows},
                                     {"sort by ID, rows drawn", sorted},
                                     {"filter by a reason, rows drawn", filtered},
                                     {"a key typed in the table", typed}})
    std::printf("%-32s %9.1f %14.1f %12.1f\n", name, timing.wall, timing.processor, timing.frozen);
  std::printf("first rows in under a second: %s\n", firstRows.wall < 1000 ? "yes" : "NO");
  std::printf("memory the open list adds: %.1f MB (%.1f bytes per row)\n", added, added * (1 << 20) / rows);
  vcl::Application->Finalize();
  std::remove(path.c_str());
  return 0;
}
