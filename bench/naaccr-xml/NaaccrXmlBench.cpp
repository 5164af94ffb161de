// naaccr_xml_bench FOLDER SMALL_TUMORS LARGE_TUMORS
//
// Generates two NAACCR XML files in FOLDER (removed again at the end), each
// tumor with some 60 items and each patient with some 20, as a registry's
// incidence export holds them. For each file it runs, in child processes and
// three times each, a plain parse of the file by expat with no handlers and
// no output, and the whole conversion (ConvertNaaccrXml, plain output); it
// prints the best wall time of each, their ratio, and the peak memory
// (maximum resident set size) of each child.
#include <expat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "batch/ICDException.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"

namespace {

const char* const kSites[] = {"C500", "C180", "C619", "C341", "C739", "C441", "C649", "D500"};
const char* const kHistologies[] = {"8500", "8140", "8070", "8120", "8510", "8832", "9731", "8000"};

std::string Item(const char* indent, const std::string& id, const std::string& value) {
  return std::string(indent) + "<Item naaccrId=\"" + id + "\">" + value + "</Item>\n";
}

// Writes a file of the given number of tumors; returns its size in bytes.
long long Generate(const std::string& path, long tumors) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<NaaccrData baseDictionaryUri=\"http://naaccr.org/naaccrxml/naaccr-dictionary-180.xml\" recordType=\"I\" "
         "specificationVersion=\"1.3\" xmlns=\"http://naaccr.org/naaccrxml\">\n"
         "  <Item naaccrId=\"registryId\">0000001234</Item>\n";
  long written = 0;
  for (long patient = 0; written < tumors; ++patient) {
    std::string block = "  <Patient>\n";
    char number[24];
    std::snprintf(number, sizeof number, "%08ld", patient);
    block += Item("    ", "patientIdNumber", number);
    for (int i = 0; i < 19; ++i) block += Item("    ", "patientItem" + std::to_string(i), "P" + std::to_string(i * 7919 % 1000));
    const int count = patient % 9 == 0 ? 2 : 1;
    for (int t = 0; t < count && written < tumors; ++t, ++written) {
      block += "    <Tumor>\n";
      block += Item("      ", "tumorRecordNumber", "0" + std::to_string(t + 1));
      block += Item("      ", "primarySite", kSites[written % 8]);
      block += Item("      ", "histologyIcdO2", kHistologies[(written / 8) % 8]);
      block += Item("      ", "behaviorIcdO2", std::to_string("0123"[written % 4] - '0'));
      if (written % 3 == 0) block += Item("      ", "histologicTypeIcdO3", "8000");
      for (int i = 0; i < 56; ++i)
        block += Item("      ", "tumorItem" + std::to_string(i), std::to_string((written * 31 + i) % 100000));
      block += "    </Tumor>\n";
    }
    block += "  </Patient>\n";
    out << block;
  }
  out << "</NaaccrData>\n";
  out.flush();
  return static_cast<long long>(out.tellp());
}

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
  double seconds;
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
  return {seconds, usage.ru_maxrss};
}

template <class Task>
Measure Best(Task task) {
  Measure best{1e9, 0};
  for (int round = 0; round < 3; ++round) {
    const Measure m = InChild(task);
    if (m.seconds < best.seconds) best.seconds = m.seconds;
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
  std::printf("%-10s %10s %12s %12s %7s %14s %14s\n", "tumors", "MB", "parse s", "convert s", "ratio", "parse peak MB",
              "convert peak MB");
  for (const char* tumors : {argv[2], argv[3]}) {
    const long long bytes = Generate(input, std::atol(tumors));
    const Measure parse = Best([&] { return Parse(input.c_str()); });
    const Measure convert = Best([&] { return Convert(input.c_str(), output.c_str(), report.c_str()); });
    std::printf("%-10s %10.1f %12.3f %12.3f %7.2f %14.1f %14.1f\n", tumors, bytes / 1e6, parse.seconds,
                convert.seconds, convert.seconds / parse.seconds, parse.peakKilobytes / 1024.0,
                convert.peakKilobytes / 1024.0);
    std::fflush(stdout);
    std::remove(output.c_str());
    std::remove(report.c_str());
  }
  std::remove(input.c_str());
  return 0;
}
