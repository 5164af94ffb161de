// Times whole conversions against `cat IN > OUT` on the same generated file
// and reports the conversion's peak memory (maximum resident set size).
//
//   convert_run_bench ICDCONVERT WORK_FOLDER [RECORDS...]   (default 1000000 4000000)
//
// For each record count it writes an input of that many 200-character records
// with LF line ends, then runs cat, dd (a plain read/write copy, for
// reference: cat copies inside the kernel) and the conversion in turn, several
// times each, and prints the best wall time of each and their ratio, the same
// for processor time (user + system, less disturbed by other load on the
// machine), and the conversion's peak memory. The peak includes the few
// pages the child holds between fork and exec, so it is an upper bound. The
// files are removed at the end.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/ChildRun.h"
#include "../support/Inputs.h"

namespace {

constexpr int kRecordLength = 200;
constexpr int kRepeats = 5;


}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s ICDCONVERT WORK_FOLDER [RECORDS...]\n", argv[0]);
    return 2;
  }
  const std::string program = argv[1], folder = argv[2];
  std::vector<long> counts;
  for (int i = 3; i < argc; ++i) counts.push_back(std::atol(argv[i]));
  if (counts.empty()) counts = {1000000, 4000000};

  const std::string in = folder + "/bench-in.txt", out = folder + "/bench-out.txt", report = folder + "/bench-report.txt";
  std::printf("%10s %9s | %7s %9s %6s | %7s %9s %6s | %14s\n", "records", "input MB", "cat s", "convert s", "ratio",
              "cat cpu", "conv. cpu", "ratio", "convert RSS MB");
  std::vector<double> rss;
  bool ratioOk = true;
  for (long records : counts) {
    WriteFixedWidthRecords(in, records, kRecordLength);
    const std::vector<std::string> cat = {"cat", in};
    const std::vector<std::string> ddCopy = {"dd", "if=" + in, "of=" + out, "bs=256K", "status=none"};
    const std::vector<std::string> convert = {
        program, "convert", "--input", in, "--output", out, "--report", report, "--in-length", "200",
        "--out-length", "200", "--site-col", "11", "--hist-col", "21", "--beh-col", "25", "--icdo3-hist-col", "31",
        "--icdo3-beh-col", "35", "--flags-col", "41", "--conversion-col", "46"};
    RunChild(cat, out);  // warm the page cache
    double bestCat = 1e9, bestConvert = 1e9, cpuCat = 1e9, cpuConvert = 1e9, bestCopy = 1e9, cpuCopy = 1e9;
    long maxRss = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      ::unlink(out.c_str());
      const Measure copy = RunChild(cat, out);  // cat IN > OUT
      bestCat = std::min(bestCat, copy.seconds);
      cpuCat = std::min(cpuCat, copy.cpuSeconds);
      ::unlink(out.c_str());
      const Measure plain = RunChild(ddCopy, "/dev/null");
      bestCopy = std::min(bestCopy, plain.seconds);
      cpuCopy = std::min(cpuCopy, plain.cpuSeconds);
      ::unlink(out.c_str());
      const Measure run = RunChild(convert, "/dev/null");
      if (run.status != 0) {
        std::fprintf(stderr, "conversion failed (status %d)\n", run.status);
        return 1;
      }
      bestConvert = std::min(bestConvert, run.seconds);
      cpuConvert = std::min(cpuConvert, run.cpuSeconds);
      maxRss = std::max(maxRss, run.maxRssKilobytes);
    }
    const double ratio = bestConvert / bestCat;
    ratioOk = ratioOk && ratio <= 1.5;
    rss.push_back(maxRss / 1024.0);
    std::printf("%10ld %9.1f | %7.3f %9.3f %6.2f | %7.3f %9.3f %6.2f | %14.1f\n", records,
                records * (kRecordLength + 1) / 1e6, bestCat, bestConvert, ratio, cpuCat, cpuConvert,
                cpuConvert / cpuCat, maxRss / 1024.0);
    std::printf("%10s %9s | %7.3f %9s %6s | %7.3f %9s %6s |   (dd bs=256K: a plain read/write copy)\n", "", "",
                bestCopy, "", "", cpuCopy, "", "");
    std::fflush(stdout);
  }
  ::unlink(in.c_str());
  ::unlink(out.c_str());
  ::unlink(report.c_str());

  const double highest = *std::max_element(rss.begin(), rss.end());
  const double spread = highest - *std::min_element(rss.begin(), rss.end());
  std::printf("\nwall time at most 1.5 x cat: %s\n", ratioOk ? "yes" : "NO");
  std::printf("peak memory below 16 MB: %s (highest %.1f MB)\n", highest < 16 ? "yes" : "NO", highest);
  std::printf("peak memory the same within 2 MB across sizes: %s (spread %.1f MB)\n", spread <= 2 ? "yes" : "NO",
              spread);
  return 0;
}
