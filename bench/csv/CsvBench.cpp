// Times a whole conversion of a generated delimited-text file against a plain
// read of the same file that only splits it into rows and fields (the same
// reader, no output), in the same run, and reports the peak memory of each.
// For reference it also times a plain copy of the file (1 MB reads and
// writes, as dd does, then written through to the disk as a run's output is
// before it is put in place): what writing an output of that size costs by
// itself.
//
//   csv_run_bench WORK_FOLDER [MEGABYTES...]   (default 100 1000)
//
// For each size it writes a file of registry-like rows (twenty columns:
// numbers, dates, codes, quoted names, some free text with commas, quotes
// and line breaks inside quotes, CR LF line ends), then runs the split and
// the conversion in turn, each in a fresh process of this program, several
// times, and prints the best wall and processor times, the conversion's ratio
// to the split and to the copy, and the peak resident memory. The conversion writes its output beside its target
// and makes it durable before putting it in place, as every run does; the
// time of that flush to the disk is part of its wall time. The files are
// removed at the end.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ICDException.h"
#include "formats/csv/CsvReader.h"
#include "formats/csv/CsvRun.h"
#include "../support/Inputs.h"

namespace {

constexpr int kRepeats = 5;  // the machine may be shared: the best of five


// A plain copy of in to out, in 1 MB reads and writes, written through to the disk.
int Copy(const std::string& in, const std::string& out) {
  const int from = ::open(in.c_str(), O_RDONLY);
  const int to = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (from < 0 || to < 0) return 1;
  std::vector<char> block(1 << 20);
  for (ssize_t got; (got = ::read(from, block.data(), block.size())) > 0;)
    if (::write(to, block.data(), static_cast<std::size_t>(got)) != got) return 1;
  return ::fsync(to) == 0 && ::close(to) == 0 && ::close(from) == 0 ? 0 : 1;
}

// The child's work: split only, copy, or convert.
int Child(const std::string& mode, const std::string& in, const std::string& out, const std::string& report) {
  if (mode == "copy") return Copy(in, out);
  if (mode == "split") {
    CsvReader reader;
    if (!reader.Open(in.c_str())) return 1;
    reader.SetSeparator(',');
    CsvRow row;
    std::size_t fields = 0;
    while (reader.Next(row)) fields += row.FieldCount();
    std::fprintf(stderr, "%zu fields\n", fields);
    return fields > 0 ? 0 : 1;
  }
  CsvRunOptions options;
  options.input = in;
  options.output = out;
  options.report = report;
  try {
    ConvertCsv(options);
  } catch (ICDException& error) {
    std::fprintf(stderr, "%s\n", error.GetMessage());
    return 1;
  }
  return 0;
}

struct Measure {
  double seconds;
  double cpuSeconds;
  long maxRssKilobytes;
  int status;
};

Measure RunChild(const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv("/proc/self/exe", args.data());
    std::_Exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return {seconds, cpu, usage.ru_maxrss, status};
}

double LoadAverage() {
  double load[1] = {0};
  return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--child") return Child(argv[2], argv[3], argv[4], argv[5]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s WORK_FOLDER [MEGABYTES...]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<long> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {100, 1000};

  const std::string in = folder + "/csv-bench-in.csv", out = folder + "/csv-bench-out.csv",
                    report = folder + "/csv-bench-report.txt";
  std::printf("load average before: %.2f\n", LoadAverage());
  std::printf("%8s | %7s %6s %9s %6s %6s | %9s %8s %9s %6s | %9s %11s\n", "input MB", "split s", "copy s",
              "convert s", "/split", "/copy", "split cpu", "copy cpu", "conv. cpu", "/split", "split RSS",
              "convert RSS");
  bool ratioOk = true, cpuRatioOk = true;
  double highest = 0;
  for (long megabytes : sizes) {
    WriteCsvExtract(in, megabytes);
    const std::vector<std::string> split = {argv[0], "--child", "split", in, out, report};
    const std::vector<std::string> convert = {argv[0], "--child", "convert", in, out, report};
    const std::vector<std::string> copy = {argv[0], "--child", "copy", in, out, report};
    RunChild(split);  // warm the page cache
    double bestSplit = 1e9, bestConvert = 1e9, bestCopy = 1e9, cpuSplit = 1e9, cpuConvert = 1e9, cpuCopy = 1e9;
    long splitRss = 0, convertRss = 0;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      const Measure s = RunChild(split);
      ::unlink(out.c_str());
      const Measure p = RunChild(copy);
      ::unlink(out.c_str());
      const Measure c = RunChild(convert);
      if (s.status != 0 || p.status != 0 || c.status != 0) {
        std::fprintf(stderr, "a child failed (status %d, %d, %d)\n", s.status, p.status, c.status);
        return 1;
      }
      bestCopy = std::min(bestCopy, p.seconds);
      cpuCopy = std::min(cpuCopy, p.cpuSeconds);
      bestSplit = std::min(bestSplit, s.seconds);
      cpuSplit = std::min(cpuSplit, s.cpuSeconds);
      bestConvert = std::min(bestConvert, c.seconds);
      cpuConvert = std::min(cpuConvert, c.cpuSeconds);
      splitRss = std::max(splitRss, s.maxRssKilobytes);
      convertRss = std::max(convertRss, c.maxRssKilobytes);
    }
    const double ratio = bestConvert / bestSplit;
    ratioOk = ratioOk && ratio <= 1.5;
    cpuRatioOk = cpuRatioOk && cpuConvert / cpuSplit <= 1.5;
    highest = std::max(highest, convertRss / 1024.0);
    std::printf("%8ld | %7.3f %6.3f %9.3f %6.2f %6.2f | %9.3f %8.3f %9.3f %6.2f | %6.1f MB %8.1f MB\n", megabytes,
                bestSplit, bestCopy, bestConvert, ratio, bestConvert / bestCopy, cpuSplit, cpuCopy, cpuConvert,
                cpuConvert / cpuSplit, splitRss / 1024.0, convertRss / 1024.0);
    std::fflush(stdout);
  }
  ::unlink(in.c_str());
  ::unlink(out.c_str());
  ::unlink(report.c_str());
  std::printf("load average after: %.2f\n", LoadAverage());
  std::printf("\nwall time at most 1.5 x the split: %s\n", ratioOk ? "yes" : "NO");
  std::printf("processor time at most 1.5 x the split: %s\n", cpuRatioOk ? "yes" : "NO");
  std::printf("peak memory below 16 MB: %s (highest %.1f MB)\n", highest < 16 ? "yes" : "NO", highest);
  return 0;
}
