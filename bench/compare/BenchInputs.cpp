// Writes one generated input for `make bench` (scripts/bench.sh):
//
//   bench_inputs fixed FILE RECORDS [LENGTH]   records of LENGTH characters (default 200), LF line ends
//   bench_inputs csv FILE MEGABYTES            a registry extract with a header row, CR LF line ends
//   bench_inputs xml FILE TUMORS               a NAACCR XML file
//
// The same arguments give the same bytes, so a run of this build and a run
// of an earlier one convert the same file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../support/Inputs.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s fixed|csv|xml FILE SIZE [LENGTH]\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[1], path = argv[2];
  const long size = std::atol(argv[3]);
  if (kind == "fixed") {
    const int length = argc > 4 ? std::atoi(argv[4]) : 200;
    if (length < 50) {
      std::fprintf(stderr, "records must be at least 50 characters long\n");
      return 2;
    }
    WriteFixedWidthRecords(path, size, length);
  } else if (kind == "csv") {
    WriteCsvExtract(path, size);
  } else if (kind == "xml") {
    WriteNaaccrXml(path, size);
  } else {
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    return 2;
  }
  return 0;
}
