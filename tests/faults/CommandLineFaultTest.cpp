// The command line on the faults registry staff meet: full disks, missing
// folders, an output that is the input under another name, damaged input and
// settings files, absurd lengths and columns. Each run is a separate process.
//
// Every case checks the exit code (0 done, 1 failed run, 2 bad usage), a clear
// message on standard error, and that no data is lost: the input is
// byte-identical afterwards, and an existing output or report is either
// untouched or complete.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "ProgramRun.h"

namespace {

using ::testing::HasSubstr;

// 20-character records: site at 1, histology at 5, behavior at 9; the output
// puts the ICD-O-3 histology at 11, the behavior at 15 and the flags at 16.
const std::string kRecord = "C50080003           ";
const std::string kInput = kRecord + "\r\n" + kRecord + "\r\n" + kRecord + "\r\n";
const std::string kOldOutput = "old output\r\n", kOldReport = "old report\r\n";

// A folder with an input, an existing output and report, a sub-folder, and
// the options of a run that would convert the input.
struct Scene {
  Scene() {
    PutFile(folder / "in.txt", kInput);
    PutFile(folder / "out.txt", kOldOutput);
    PutFile(folder / "report.txt", kOldReport);
    std::filesystem::create_directory(folder / "sub");
    options = {{"--input", "in.txt"},         {"--output", "out.txt"},        {"--report", "report.txt"},
               {"--in-length", "20"},         {"--out-length", "20"},         {"--site-col", "1"},
               {"--hist-col", "5"},           {"--beh-col", "9"},             {"--icdo3-hist-col", "11"},
               {"--icdo3-beh-col", "15"},     {"--flags-col", "16"}};
  }

  ProgramResult Convert() {
    std::vector<std::string> arguments{"convert"};
    for (const auto& [name, value] : options) {
      arguments.push_back(name);
      if (!value.empty()) arguments.push_back(value);
    }
    return RunProgram(ICD_PROGRAM, arguments, folder.Path().string());
  }

  TempFolder folder;
  std::map<std::string, std::string> options;
};

// The count on the report line that begins with this label; -1 when none.
long Count(const std::string& report, const std::string& label) {
  const auto at = report.find(label);
  return at == std::string::npos ? -1 : std::stol(report.substr(at + 39, 10));
}

bool IsCompleteReport(const std::string& report) {
  return report.rfind("             Conversion Program Results\r\n", 0) == 0 &&
         Count(report, "Invalid ICD-O-2 Behavior codes:") >= 0 && report.size() == 41 + 8 * 51 + 2;
}

// The output record the run makes of kRecord-shaped input: the record with
// the ICD-O-3 histology, behavior and flags laid over columns 11 to 19.
std::string Converted(const std::string& record, const std::string& codes) {
  return record.substr(0, 10) + codes + record.substr(19) + "\r\n";
}

// The whole output of a run over kInput.
const std::string kConverted = Converted(kRecord, "800030000") + Converted(kRecord, "800030000") +
                               Converted(kRecord, "800030000");

struct Fault {
  const char* what;
  std::function<void(Scene&)> arrange;
  int exitCode;
  const char* message;  // on standard error
};

TEST(CommandLineFault, FailedRunsSayWhyAndLoseNoData) {
  const Fault faults[] = {
#ifndef _WIN32  // a full device and symbolic links are POSIX matters
      {"output on a full disk", [](auto& t) { t.options["--output"] = "/dev/full"; }, 1,
       "3 of 3 records could not be written to the Output File \"/dev/full\": No space left on device."},
      {"report on a full disk", [](auto& t) { t.options["--report"] = "/dev/full"; }, 1,
       "Report File \"/dev/full\" could not be written: No space left on device."},
#endif
      {"output in a folder that does not exist", [](auto& t) { t.options["--output"] = "none/out.txt"; }, 1,
       "cannot be created: the folder does not exist."},
      {"report in a folder that does not exist", [](auto& t) { t.options["--report"] = "none/report.txt"; }, 1,
       "cannot be created: the folder does not exist."},
      {"output is ./in.txt", [](auto& t) { t.options["--output"] = "./in.txt"; }, 1, "is the Input File"},
      {"output is sub/../in.txt", [](auto& t) { t.options["--output"] = "sub/../in.txt"; }, 1, "is the Input File"},
#ifndef _WIN32
      {"output is a symbolic link to the input",
       [](auto& t) {
         ASSERT_EQ(::symlink("in.txt", (t.folder / "link.txt").c_str()), 0);
         t.options["--output"] = "link.txt";
       },
       1, "is the Input File"},
#endif
      {"output is a hard link to the input",
       [](auto& t) {
         std::filesystem::create_hard_link(t.folder / "in.txt", t.folder / "hard.txt");
         t.options["--output"] = "hard.txt";
       },
       1, "is the Input File"},
      {"report is a hard link to the input",
       [](auto& t) {
         std::filesystem::create_hard_link(t.folder / "in.txt", t.folder / "hard.txt");
         t.options["--report"] = "hard.txt";
       },
       1, "is the Input File"},
      {"input is a folder", [](auto& t) { t.options["--input"] = "sub"; }, 1, "cannot be opened: Is a directory."},
      {"record length of 2,000,000,000",
       [](auto& t) { t.options["--in-length"] = t.options["--out-length"] = "2000000000"; }, 1,
       "Length of Input Record is 2000000000; the longest record this program handles is 1000000 characters."},
      {"input length beyond every int", [](auto& t) { t.options["--in-length"] = "99999999999999999999"; }, 1,
       "Length of Input Record"},
      {"huge column", [](auto& t) { t.options["--hist-col"] = "4294967301"; }, 1,
       "ICD-O-2 Histology Start Column (4294967301) does not fit in the input record"},
      {"huge output column", [](auto& t) { t.options["--flags-col"] = "99999999999999999999"; }, 1,
       "Conversion Flags Start Column"},
      {"column 0", [](auto& t) { t.options["--beh-col"] = "0"; }, 1,
       "ICD-O-2 Behavior Column must be at least 1 (it is 0)."},
      {"negative column", [](auto& t) { t.options["--site-col"] = "-5"; }, 2, "--site-col"},
      {"column that is no number", [](auto& t) { t.options["--icdo3-beh-col"] = "1e3"; }, 2, "--icdo3-beh-col"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    Scene scene;
    fault.arrange(scene);
    const ProgramResult result = scene.Convert();
    const TempFolder& folder = scene.folder;
    EXPECT_EQ(result.exitCode, fault.exitCode);
    EXPECT_THAT(result.err, HasSubstr(fault.message));
    EXPECT_EQ(result.out, "");  // no report is printed for a failed run
    EXPECT_EQ(GetFile(folder / "in.txt"), kInput);
    const std::string output = GetFile(folder / "out.txt");
    EXPECT_TRUE(output == kOldOutput || output == kConverted) << output;
    const std::string report = GetFile(folder / "report.txt");
    EXPECT_TRUE(report == kOldReport || IsCompleteReport(report)) << report;
  }
}

// kRecord with a NUL at this 0-based position.
std::string WithNulAt(std::size_t position) {
  std::string record = kRecord;
  record[position] = '\0';
  return record;
}

// Damaged records are data: a NUL in a code field is an invalid code, a
// Ctrl-Z ends the input, an empty input gives an empty output and a report of
// zeros. The run completes and says so.
TEST(CommandLineFault, DamagedInputIsConvertedAsData) {
  const std::string nulSite = WithNulAt(2), nulHistology = WithNulAt(5), nulBehavior = WithNulAt(8);
  struct Damage {
    const char* what;
    std::string input, output;
    long read, site, histology, behavior;
  } damages[] = {
      {"empty input", "", "", 0, 0, 0, 0},
      {"shorter than one record", "C50080003\r\n", "", 0, 0, 0, 0},
      {"NUL in the site", nulSite + "\r\n", Converted(nulSite, "999990100"), 1, 1, 0, 0},
      {"NUL in the histology", nulHistology + "\r\n", Converted(nulHistology, "999990010"), 1, 0, 1, 0},
      {"NUL in the behavior", nulBehavior + "\r\n", Converted(nulBehavior, "999990001"), 1, 0, 0, 1},
      {"Ctrl-Z in the middle", kRecord + "\r\n" + kRecord.substr(0, 5) + "\x1a" + kRecord + "\r\n",
       Converted(kRecord, "800030000"), 1, 0, 0, 0},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    Scene scene;
    PutFile(scene.folder / "in.txt", damage.input);
    const ProgramResult result = scene.Convert();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(GetFile(scene.folder / "in.txt"), damage.input);
    EXPECT_EQ(GetFile(scene.folder / "out.txt"), damage.output);
    const std::string report = GetFile(scene.folder / "report.txt");
    EXPECT_TRUE(IsCompleteReport(report)) << report;
    EXPECT_EQ(Count(report, "Records read from input file:"), damage.read);
    EXPECT_EQ(Count(report, "Records written to converted file:"), damage.read);
    EXPECT_EQ(Count(report, "ICD-O-2 Site code Out of Range:"), damage.site);
    EXPECT_EQ(Count(report, "Invalid ICD-O-2 Histology codes:"), damage.histology);
    EXPECT_EQ(Count(report, "Invalid ICD-O-2 Behavior codes:"), damage.behavior);
    EXPECT_THAT(result.out, HasSubstr("Records read from input file:"));
  }
}

// A NUL in the ICD-O-3 histology field of a record stops the run with the
// engine's error: the records before it are in the output, the report is empty.
TEST(CommandLineFault, NulInTheIcdO3HistologyFieldStopsTheRun) {
  const std::string bad = WithNulAt(11);
  Scene scene;
  PutFile(scene.folder / "in.txt", kRecord + "\r\n" + bad + "\r\n" + kRecord + "\r\n");
  const ProgramResult result = scene.Convert();
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("ICD-O-3 Histology string is not length 4"));
  EXPECT_THAT(result.err, HasSubstr("Convert() of TConvert"));
  EXPECT_EQ(GetFile(scene.folder / "out.txt"), Converted(kRecord, "800030000"));
  EXPECT_EQ(GetFile(scene.folder / "report.txt"), "");
}

// Bytes from a fixed generator: the same junk on every run of the test.
std::string Junk(std::size_t size, bool withReturns) {
  std::string junk;
  for (std::uint32_t x = 12345; junk.size() < size;) {
    x = x * 1103515245u + 12345u;
    const char c = static_cast<char>(x >> 23);
    if (withReturns || (c != '\r' && c != '[')) junk += c;
  }
  return junk;
}

// A settings file of binary junk is refused with a clear error; it, the input
// and the existing output and report stay as they were.
TEST(CommandLineFault, SettingsFileOfBinaryJunk) {
  struct Case {
    const char* what;
    std::string junk;
    int exitCode;
    const char* message;
  } cases[] = {
      {"junk with a lone CR", "\x01\x02[x\r" + Junk(4096, true), 2,
       "cannot read the settings file: Return character not followed by newline"},
      {"junk without a section", Junk(4096, false), 2, "the settings file has no \"Input File Name\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    PutFile(scene.folder / "junk.cvt", c.junk);
    scene.options = {{"--settings", "junk.cvt"}};
    const ProgramResult result = scene.Convert();
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_THAT(result.err, HasSubstr(c.message));
    EXPECT_EQ(GetFile(scene.folder / "junk.cvt"), c.junk);
    EXPECT_EQ(GetFile(scene.folder / "in.txt"), kInput);
    EXPECT_EQ(GetFile(scene.folder / "out.txt"), kOldOutput);
    EXPECT_EQ(GetFile(scene.folder / "report.txt"), kOldReport);
  }
}

}  // namespace
