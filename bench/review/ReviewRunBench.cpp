// Times whole conversions with and without a review file on the same input,
// in turn, where one record in ten is listed for review.
//
//   review_run_bench ICDCONVERT WORK_FOLDER [RECORDS...]   (default 1000000 4000000)
//
// For each record count it writes an input of that many 200-character records
// (nine in ten with codes that need no review, one in ten hand review 1),
// then runs `icdconvert convert` without and with `--review` (two ID fields)
// in turn, several times each, and prints the best wall and processor times,
// their ratio, and the peak memory of the run with the review file. The
// files are removed at the end.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/ChildRun.h"

namespace {

constexpr int kRecordLength = 200;
constexpr int kRepeats = 7;

// Site, histology and behavior: nine combinations without flags, then one
// with hand review 1.
const char* const kCodes[] = {"C50085003", "C18081403", "C61981403", "C34180703", "C50085003",
                              "C18081403", "C61981403", "C34180703", "C50085003", "C50081200"};

void Generate(const std::string& path, long records) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::vector<char> block;
  char record[kRecordLength + 2];
  for (long i = 0; i < records; ++i) {
    std::snprintf(record, sizeof record, "%010ld", i);
    std::fill(record + 10, record + kRecordLength, ' ');
    const char* codes = kCodes[i % 10];
    std::copy(codes, codes + 4, record + 10);      // site at column 11
    std::copy(codes + 4, codes + 9, record + 20);  // histology at 21, behavior at 25
    record[46] = static_cast<char>('0' + i % 7);   // a tumor number at 47-48
    record[47] = '1';
    for (int k = 50; k < kRecordLength; ++k) record[k] = static_cast<char>('A' + (i + k) % 26);
    record[kRecordLength] = '\n';
    block.insert(block.end(), record, record + kRecordLength + 1);
    if (block.size() > (1 << 20)) {
      std::fwrite(block.data(), 1, block.size(), file);
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), file);
  std::fclose(file);
}

struct Best {
  double seconds = 1e9, cpuSeconds = 1e9;
  long maxRssKilobytes = 0;

  bool Add(const Measure& run) {
    if (run.status != 0) {
      std::fprintf(stderr, "conversion failed (status %d)\n", run.status);
      return false;
    }
    seconds = std::min(seconds, run.seconds);
    cpuSeconds = std::min(cpuSeconds, run.cpuSeconds);
    maxRssKilobytes = std::max(maxRssKilobytes, run.maxRssKilobytes);
    return true;
  }
};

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

  const std::string in = folder + "/bench-in.txt", out = folder + "/bench-out.txt",
                    report = folder + "/bench-report.txt", review = folder + "/bench-review.csv";
  const std::vector<std::string> plain = {
      program, "convert", "--input", in, "--output", out, "--report", report, "--in-length", "200", "--out-length",
      "200", "--site-col", "11", "--hist-col", "21", "--beh-col", "25", "--icdo3-hist-col", "31", "--icdo3-beh-col",
      "35", "--flags-col", "41", "--conversion-col", "46"};
  std::vector<std::string> listing = plain;
  listing.insert(listing.end(),
                 {"--review", review, "--id-col", "1", "--id-length", "10", "--id2-col", "47", "--id2-length", "2"});

  std::printf("%10s %8s | %9s %9s %6s | %9s %9s %6s | %10s\n", "records", "listed", "plain s", "review s", "ratio",
              "plain cpu", "rev. cpu", "ratio", "review RSS");
  bool within = true;
  for (long records : counts) {
    Generate(in, records);
    RunChild(plain, "/dev/null");  // warm the page cache
    Best without, with;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
      ::unlink(out.c_str());
      if (!without.Add(RunChild(plain, "/dev/null"))) return 1;
      ::unlink(out.c_str());
      ::unlink(review.c_str());
      if (!with.Add(RunChild(listing, "/dev/null"))) return 1;
    }
    const double ratio = with.seconds / without.seconds;
    within = within && ratio <= 1.15;
    std::printf("%10ld %8ld | %9.3f %9.3f %6.2f | %9.3f %9.3f %6.2f | %7.1f MB\n", records, records / 10,
                without.seconds, with.seconds, ratio, without.cpuSeconds, with.cpuSeconds,
                with.cpuSeconds / without.cpuSeconds, with.maxRssKilobytes / 1024.0);
    std::fflush(stdout);
  }
  for (const std::string& file : {in, out, report, review}) ::unlink(file.c_str());
  std::printf("\nwall time with the review file at most 1.15 x without: %s\n", within ? "yes" : "NO");
  return 0;
}
