// Times reading a settings file whose value line is 1, 2, 4 and 10 MB long (or
// the sizes given in MB on the command line): the line alone through
// ZdIO::ReadLine, the whole file as an INI document (no bound), and the
// settings reader, which refuses a file beyond its bound (1 MiB) after reading
// at most that much.
// Each figure is the best of three runs. Time linear in the line's length shows
// as a steady MB/s. Usage: bench_settings_long_line [megabytes...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZdException.h"
#include "ZdIO.h"
#include "ZdIniFile.h"
#include "settings/SettingsReader.h"

namespace {

void WriteSettingsFile(const std::string& name, long long megabytes) {
  std::ofstream out(name, std::ios::binary);
  out << "[Conversion Information]\r\nInput File Name = " << std::string(megabytes * 1000 * 1000, 'x')
      << "\r\nSite Column = 11\r\n";
}

template <class Body>
double BestSeconds(Body body) {
  double best = 1e9;
  for (int round = 0; round < 3; ++round) {
    auto start = std::chrono::steady_clock::now();
    body();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<long long> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoll(argv[i]));
  if (sizes.empty()) sizes = {1, 2, 4, 10};
  const std::string name = (std::filesystem::temp_directory_path() / "bench_settings_long_line.cvt").string();

  std::printf("%8s  %22s  %22s  %22s\n", "line", "ZdIO::ReadLine", "ZdIniFile (no bound)", "ReadSettings (refused)");
  int status = 0;
  for (long long megabytes : sizes) {
    WriteSettingsFile(name, megabytes);
    const double mb = static_cast<double>(megabytes);
    std::size_t line_length = 0;
    double read_line = BestSeconds([&] {
      ZdIO file(name.c_str(), ZdIniFile::kReadFlags);
      ZdString line;
      file.ReadLine(line);
      file.ReadLine(line);
      line_length = line.GetLength();
    });
    std::size_t value_length = 0;
    double document = BestSeconds([&] {
      ZdIniFile ini(name.c_str(), true, false);
      value_length = std::string(ini.GetSection("Conversion Information")->GetString("Input File Name", "")).size();
    });
    const bool too_large = static_cast<long long>(std::filesystem::file_size(name)) > cvt::kMaxSettingsFileBytes;
    bool refused = false;
    double settings = BestSeconds([&] {
      try {
        cvt::ReadSettings(name);
      } catch (ZdException&) {
        refused = true;
      }
    });
    std::printf("%5lld MB  %9.4f s %7.0f MB/s  %9.4f s %7.0f MB/s  %9.4f s %s\n", megabytes, read_line,
                mb / read_line, document, mb / document, settings, refused ? "refused" : "read");
    const std::size_t value_bytes = static_cast<std::size_t>(megabytes) * 1000 * 1000;
    if (line_length != value_bytes + 18 || value_length != value_bytes || refused != too_large) status = 1;
  }
  std::filesystem::remove(name);
  if (status != 0) std::printf("MISMATCH: a line was not read whole, or the bound was not applied\n");
  return status;
}
