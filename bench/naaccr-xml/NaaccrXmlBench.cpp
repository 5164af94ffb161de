// naaccr_xml_bench FOLDER SMALL_TUMORS LARGE_TUMORS
//
// Generates two NAACCR XML files in FOLDER (removed again at the end), each
// tumor with some 60 items and each patient with some 20, as a registry's
// incidence export holds them. For each file it runs, in child processes and
// three times each, a plain parse of the file by expat with no handlers and
// no output, and the whole conversion (ConvertNaaccrXml, plain output); it
// prints the best wall and processor (user + system) times of each, their
// ratios, and the peak memory (maximum resident set size) of each child.
#include <expat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/ICDException.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"
#include "../support/Inputs.h"

namespace {


// A plain parse: the same parser reading the same file, no handlers, no output.
int Parse(const char* path) {
  std::FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return 1;
  XML_Parser parser = XML_ParserCreateNS(nullptr, '\t');
  static char block[1 << 18];
  std::size_t count;
  int status = 0;
  while ((count = std::fread(block, 1, sizeof block, in)) > 0)
    if (XML_Parse(parser, block, static_cast<int>(count), XML_FALSE) != XML_STATUS_OK) status = 1;
  if (XML_Parse(parser, "", 0, XML_TRUE) != XML_STATUS_OK) status = 1;
  XML_ParserFree(parser);
  std::fclose(in);
  return status;
}

int Convert(const char* input, const char* output, const char* report) {
  try {
    ConvertNaaccrXml(input, output, report, NaaccrXmlOptions{});
    return 0;
  } catch (ICDException& error) {
    std::fprintf(stderr, "%s\n", error.GetMessage());
    return 1;
  }
}

struct Measure {
  double seconds;     // wall time
  double processor;   // user and system time of the child
  long peakKilobytes;
};

// Runs task in a child process; its wall time and peak resident memory.
template <class Task>
Measure InChild(Task task) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) std::_Exit(task());
  int status = 0;
  struct rusage usage {};
  wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a run failed\n");
    std::exit(1);
  }
  const double processor = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                           usage.ru_stime.tv_usec / 1e6;
  return {seconds, processor, usage.ru_maxrss};
}

template <class Task>
Measure Best(Task task) {
  Measure best{1e9, 1e9, 0};
  for (int round = 0; round < 3; ++round) {
    const Measure m = InChild(task);
    if (m.seconds < best.seconds) best.seconds = m.seconds;
    if (m.processor < best.processor) best.processor = m.processor;
    if (m.peakKilobytes > best.peakKilobytes) best.peakKilobytes = m.peakKilobytes;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER SMALL_TUMORS LARGE_TUMORS\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string input = folder + "/bench.xml", output = folder + "/bench-out.xml", report = folder + "/bench.rpt";
  std::printf("%-8s %7s | %8s %8s %6s | %8s %8s %6s | %10s %10s\n", "tumors", "MB", "parse", "convert", "ratio",
              "parse", "convert", "ratio", "parse", "convert");
  std::printf("%-8s %7s | %-24s | %-24s | %-21s\n", "", "", "wall seconds", "processor seconds", "peak memory MB");
  for (const char* tumors : {argv[2], argv[3]}) {
    const long long bytes = WriteNaaccrXml(input, std::atol(tumors));
    const Measure parse = Best([&] { return Parse(input.c_str()); });
    const Measure convert = Best([&] { return Convert(input.c_str(), output.c_str(), report.c_str()); });
    std::printf("%-8s %7.1f | %8.3f %8.3f %6.2f | %8.3f %8.3f %6.2f | %10.1f %10.1f\n", tumors, bytes / 1e6,
                parse.seconds, convert.seconds, convert.seconds / parse.seconds, parse.processor, convert.processor,
                convert.processor / parse.processor, parse.peakKilobytes / 1024.0, convert.peakKilobytes / 1024.0);
    std::fflush(stdout);
    std::remove(output.c_str());
    std::remove(report.c_str());
  }
  std::remove(input.c_str());
  return 0;
}
