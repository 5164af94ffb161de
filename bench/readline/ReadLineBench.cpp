// Reads one file line by line with ZdIO::ReadLine (the ZdString form) and
// with std::getline on an std::ifstream, in the same run, and prints the
// times and their ratio.  Usage: bench_readline [megabytes] [file]
// (default 100 MB of 80-byte CR LF records in the temporary folder).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ZdIO.h"

namespace {

void WriteSample(const std::string& name, long long megabytes) {
  std::ofstream out(name, std::ios::binary);
  std::string record;
  long long target = megabytes * 1000 * 1000;
  for (long long written = 0, n = 0; written < target; ++n) {
    record = "C" + std::to_string(100 + n % 900) + " 8140 3 " + std::to_string(n);
    record.resize(78, ' ');
    record += "\r\n";
    out << record;
    written += static_cast<long long>(record.size());
  }
}

template <class Body>
double Seconds(Body body) {
  auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  long long megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
  std::string name = argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "bench_readline.txt").string();
  bool made = argc <= 2;
  if (made) WriteSample(name, megabytes);

  long long zd_lines = 0, zd_bytes = 0, std_lines = 0, std_bytes = 0;
  // Each reader runs twice; the second run of each counts (warm cache).
  double zd_seconds = 0, std_seconds = 0;
  for (int round = 0; round < 2; ++round) {
    zd_lines = zd_bytes = std_lines = std_bytes = 0;
    zd_seconds = Seconds([&] {
      ZdIO file(name.c_str(), 0x301);
      ZdString line;
      while (file.ReadLine(line) > 0) {
        ++zd_lines;
        zd_bytes += line.GetLength();
      }
    });
    std_seconds = Seconds([&] {
      std::ifstream in(name, std::ios::binary);
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++std_lines;
        std_bytes += static_cast<long long>(line.size());
      }
    });
  }
  double size_mb = static_cast<double>(std::filesystem::file_size(name)) / 1e6;
  std::printf("file: %s (%.1f MB, %lld lines)\n", name.c_str(), size_mb, std_lines);
  std::printf("ZdIO::ReadLine   : %.3f s  %.0f MB/s\n", zd_seconds, size_mb / zd_seconds);
  std::printf("std::getline     : %.3f s  %.0f MB/s\n", std_seconds, size_mb / std_seconds);
  std::printf("ratio ReadLine / getline: %.2f (goal <= 2.00)\n", zd_seconds / std_seconds);
  if (made) std::filesystem::remove(name);
  if (zd_lines != std_lines || zd_bytes != std_bytes) {
    std::printf("MISMATCH: %lld/%lld lines, %lld/%lld bytes\n", zd_lines, std_lines, zd_bytes, std_bytes);
    return 1;
  }
  return 0;
}
