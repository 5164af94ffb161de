// The engine called directly: icd::RecordConverter in a C++ loop over the
// rows of a file of codes (site,histology,behavior a line, no header), held
// in memory as texts. Prints the best of seven passes, in rows per second and
// nanoseconds a row of the thread's CPU time (the machine may be shared: the
// time others take is not counted), and a checksum of the answers for the
// bindings to match.
//
// Usage: bindings_engine_bench ROWS.csv
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "library/IcdConvert.h"

namespace {

struct Rows {
  std::vector<std::string> site, histology, behavior;
};

Rows ReadRows(const char* path) {
  Rows rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t first = line.find(',');
    const std::size_t second = line.find(',', first + 1);
    rows.site.push_back(line.substr(0, first));
    rows.histology.push_back(line.substr(first + 1, second - first - 1));
    rows.behavior.push_back(line.substr(second + 1));
  }
  return rows;
}

// One pass: every row converted; the answers' bytes summed.
std::uint64_t Pass(icd::RecordConverter& converter, const Rows& rows) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < rows.site.size(); ++i) {
    const icd::CodesAnswer answer = converter.Convert(rows.site[i], rows.histology[i], rows.behavior[i]);
    if (answer.handling != icd::Handling::kRecoded) continue;
    for (char c : std::string_view(answer.histology, 4)) sum += static_cast<unsigned char>(c);
    sum += static_cast<unsigned char>(answer.behavior[0]);
    for (char c : std::string_view(answer.flags, 4)) sum += static_cast<unsigned char>(c);
  }
  return sum;
}

double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ROWS.csv\n", argv[0]);
    return 2;
  }
  const Rows rows = ReadRows(argv[1]);
  icd::RecordConverter converter;
  double best = 1e100;
  std::uint64_t sum = 0;
  for (int pass = 0; pass < 7; ++pass) {
    const double start = ThreadSeconds();
    sum = Pass(converter, rows);
    best = std::min(best, ThreadSeconds() - start);
  }
  const double count = static_cast<double>(rows.site.size());
  std::printf("%-34s %10.0f rows/s %8.1f ns/row  checksum %llu\n", "C++ engine (RecordConverter loop)",
              count / best, best / count * 1e9, static_cast<unsigned long long>(sum));
  return 0;
}
