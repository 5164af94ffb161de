// The command line on the faults registry staff meet: full disks, missing
// folders, an output that is the input under another name, damaged input and
// settings files, absurd lengths and columns. Each run is a separate process.
//
// Every case checks the exit code (0 done, 1 failed run, 2 bad usage), a clear
// message on standard error, and that no data is lost: the input is
// byte-identical afterwards, a refused run leaves the files it was given
// exactly as they were, and a run that wrote leaves exactly what it says.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "../support/Fifo.h"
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
    ::mkdir((folder / "sub").c_str(), 0700);
    options = {{"--input", "in.txt"},         {"--output", "out.txt"},        {"--report", "report.txt"},
               {"--in-length", "20"},         {"--out-length", "20"},         {"--site-col", "1"},
               {"--hist-col", "5"},           {"--beh-col", "9"},             {"--icdo3-hist-col", "11"},
               {"--icdo3-beh-col", "15"},     {"--flags-col", "16"}};
  }

  std::vector<std::string> Arguments() const {
    std::vector<std::string> arguments{"convert"};
    for (const auto& [name, value] : options) {
      arguments.push_back(name);
      if (!value.empty()) arguments.push_back(value);
    }
    return arguments;
  }

  ProgramResult Convert(const ProgramOptions& how = {}) {
    return RunProgram(ICD_PROGRAM, Arguments(), folder.Path().string(), how);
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

// The report of a run over kInput-shaped records that are all valid.
std::string ReportOf(long read, long written) {
  const std::pair<const char*, long> lines[] = {
      {"Records read from input file:", read},  {"Records written to converted file:", written},
      {"Records not converted:", 0},            {"Hand review = 1:", 0},
      {"Hand review = 2:", 0},                  {"ICD-O-2 Site code Out of Range:", 0},
      {"Invalid ICD-O-2 Histology codes:", 0},  {"Invalid ICD-O-2 Behavior codes:", 0}};
  std::string report = "             Conversion Program Results\r\n";
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%-39s%10ld\r\n", lines[i].first, lines[i].second);
    report += line;
    if (i == 2) report += "\r\n";
  }
  return report;
}

constexpr const char* kMissing = "\x01missing";  // the file must not exist

struct Fault {
  const char* what;
  std::function<void(Scene&)> arrange;
  int exitCode;
  const char* message;  // on standard error
  // Every file the run was given that can be examined, and exactly what it
  // must hold afterwards (kMissing: it must not exist).
  std::map<std::string, std::string> after;
};

const std::map<std::string, std::string> kUntouched = {{"out.txt", kOldOutput}, {"report.txt", kOldReport}};

TEST(CommandLineFault, FailedRunsSayWhyAndLoseNoData) {
  const Fault faults[] = {
      {"output on a full disk", [](auto& t) { t.options["--output"] = "/dev/full"; }, 1,
       "3 of 3 records could not be written to the Output File \"/dev/full\": No space left on device.",
       {{"report.txt", ReportOf(3, 0)}}},
      {"report on a full disk", [](auto& t) { t.options["--report"] = "/dev/full"; }, 1,
       "Report File \"/dev/full\" could not be written: No space left on device.", {{"out.txt", kConverted}}},
      {"output in a folder that does not exist", [](auto& t) { t.options["--output"] = "none/out.txt"; }, 1,
       "cannot be created: the folder does not exist.", {{"report.txt", kOldReport}, {"none", kMissing}}},
      {"report in a folder that does not exist", [](auto& t) { t.options["--report"] = "none/report.txt"; }, 1,
       "cannot be created: the folder does not exist.", {{"out.txt", kOldOutput}, {"none", kMissing}}},
      {"output is ./in.txt", [](auto& t) { t.options["--output"] = "./in.txt"; }, 1, "is the Input File",
       {{"report.txt", kOldReport}}},
      {"output is sub/../in.txt", [](auto& t) { t.options["--output"] = "sub/../in.txt"; }, 1, "is the Input File",
       {{"report.txt", kOldReport}}},
      {"output is a symbolic link to the input",
       [](auto& t) {
         ASSERT_EQ(::symlink("in.txt", (t.folder / "link.txt").c_str()), 0);
         t.options["--output"] = "link.txt";
       },
       1, "is the Input File", {{"link.txt", kInput}, {"report.txt", kOldReport}}},
      {"output is a hard link to the input",
       [](auto& t) {
         ASSERT_EQ(::link((t.folder / "in.txt").c_str(), (t.folder / "hard.txt").c_str()), 0);
         t.options["--output"] = "hard.txt";
       },
       1, "is the Input File", {{"hard.txt", kInput}, {"report.txt", kOldReport}}},
      {"report is a hard link to the input",
       [](auto& t) {
         ASSERT_EQ(::link((t.folder / "in.txt").c_str(), (t.folder / "hard.txt").c_str()), 0);
         t.options["--report"] = "hard.txt";
       },
       1, "is the Input File", {{"hard.txt", kInput}, {"out.txt", kOldOutput}}},
      {"output is also the report", [](auto& t) { t.options["--report"] = "./out.txt"; }, 1,
       "is also the Report File", {{"out.txt", kOldOutput}}},
      {"input is a folder", [](auto& t) { t.options["--input"] = "sub"; }, 1, "cannot be opened: Is a directory.",
       kUntouched},
      {"input is missing", [](auto& t) { t.options["--input"] = "gone.txt"; }, 1,
       "cannot be opened: No such file or directory.", kUntouched},
      {"record length of 2,000,000,000",
       [](auto& t) { t.options["--in-length"] = t.options["--out-length"] = "2000000000"; }, 1,
       "Length of Input Record is 2000000000; the longest record this program handles is 1000000 characters.",
       kUntouched},
      {"input length beyond every int", [](auto& t) { t.options["--in-length"] = "99999999999999999999"; }, 1,
       "Length of Input Record", kUntouched},
      {"huge column", [](auto& t) { t.options["--hist-col"] = "4294967301"; }, 1,
       "ICD-O-2 Histology Start Column (4294967301) does not fit in the input record", kUntouched},
      {"huge output column", [](auto& t) { t.options["--flags-col"] = "99999999999999999999"; }, 1,
       "Conversion Flags Start Column", kUntouched},
      {"column 0", [](auto& t) { t.options["--beh-col"] = "0"; }, 1,
       "ICD-O-2 Behavior Column must be at least 1 (it is 0).", kUntouched},
      {"negative column", [](auto& t) { t.options["--site-col"] = "-5"; }, 2, "--site-col", kUntouched},
      {"column that is no number", [](auto& t) { t.options["--icdo3-beh-col"] = "1e3"; }, 2, "--icdo3-beh-col",
       kUntouched},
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
    ASSERT_FALSE(fault.after.empty());
    for (const auto& [name, content] : fault.after) {
      SCOPED_TRACE(name);
      if (content == kMissing) {
        EXPECT_FALSE(std::filesystem::exists(folder / name));
      } else {
        EXPECT_TRUE(std::filesystem::exists(folder / name));
        EXPECT_EQ(GetFile(folder / name), content);
      }
    }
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
// zeros. The run completes and says so, and names a record cut short at the
// end, which it does not convert.
TEST(CommandLineFault, DamagedInputIsConvertedAsData) {
  const std::string nulSite = WithNulAt(2), nulHistology = WithNulAt(5), nulBehavior = WithNulAt(8);
  const std::string blankCodes = "C500      8140      ";  // ICD-O-2 histology and behavior blank
  struct Damage {
    const char* what;
    std::string input, output;
    long read, site, histology, behavior;
    const char* notice;  // on standard error, after the program's name
  } damages[] = {
      {"empty input", "", "", 0, 0, 0, 0, nullptr},
      {"shorter than one record", "C50080003\r\n", "", 0, 0, 0, 0,
       ": the last 9 bytes of the input do not make a whole record and were not converted\n"},
      {"NUL in the site", nulSite + "\r\n", Converted(nulSite, "999990100"), 1, 1, 0, 0, nullptr},
      {"NUL in the histology", nulHistology + "\r\n", Converted(nulHistology, "999990010"), 1, 0, 1, 0, nullptr},
      {"NUL in the behavior", nulBehavior + "\r\n", Converted(nulBehavior, "999990001"), 1, 0, 0, 1, nullptr},
      {"ICD-O-2 codes blank over an ICD-O-3 histology", blankCodes + "\r\n", Converted(blankCodes, "999990011"), 1, 0,
       1, 1,
       ": 1 record had an ICD-O-3 histology that became 9999 because its ICD-O-2 histology and behavior were blank; "
       "--only-if-blank keeps such records as they are\n"},
      {"Ctrl-Z in the middle", kRecord + "\r\n" + kRecord.substr(0, 5) + "\x1a" + kRecord + "\r\n",
       Converted(kRecord, "800030000"), 1, 0, 0, 0,
       ": the last 5 bytes of the input do not make a whole record and were not converted\n"},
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
    if (damage.notice != nullptr) {
      EXPECT_THAT(result.err, HasSubstr(damage.notice));
    } else {
      EXPECT_EQ(result.err, "");
    }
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

// Standard output that is the output or the report (the same file, or the
// pipe named as one of them) never gets the report printed into it: the data
// stays exactly as converted, and the report is printed on standard error.
TEST(CommandLineFault, ReportIsNeverPrintedIntoTheOutputOrTheReport) {
  struct Case {
    const char* what;
    const char* option;
    const char* value;
    ProgramOptions how;
    std::map<std::string, std::string> after;  // the files, exactly
    std::string piped;                          // what reached the pipe, exactly
  } cases[] = {
      {"--output /dev/stdout > out.txt", "--output", "/dev/stdout", ProgramOptions::StdoutTo("out.txt"),
       {{"out.txt", kConverted}, {"report.txt", ReportOf(3, 3)}}, ""},
      {"--output /dev/stdout | cat", "--output", "/dev/stdout", ProgramOptions::StdoutPiped(),
       {{"out.txt", kOldOutput}, {"report.txt", ReportOf(3, 3)}}, kConverted},
      {"--report /dev/stdout > report.txt", "--report", "/dev/stdout", ProgramOptions::StdoutTo("report.txt"),
       {{"out.txt", kConverted}, {"report.txt", ReportOf(3, 3)}}, ""},
      {"--report /dev/stdout | cat", "--report", "/dev/stdout", ProgramOptions::StdoutPiped(),
       {{"out.txt", kConverted}, {"report.txt", kOldReport}}, ReportOf(3, 3)},
      {"--output out.txt > out.txt", "--output", "out.txt", ProgramOptions::StdoutTo("out.txt"),
       {{"out.txt", kConverted}, {"report.txt", ReportOf(3, 3)}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    scene.options[c.option] = c.value;
    const ProgramResult result = scene.Convert(c.how);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.err, HasSubstr("Records read from input file:                   3\n"));
    for (const auto& [name, content] : c.after) EXPECT_EQ(GetFile(scene.folder / name), content) << name;
    EXPECT_EQ(result.out, c.piped);
  }
}

// A named pipe as the input, fed by this process, so that a run can be held
// in the middle (waiting for more input) for as long as a test needs.
class FedInput {
 public:
  explicit FedInput(const std::string& path) : path_(path) { ::mkfifo(path.c_str(), 0600); }
  ~FedInput() { Close(); }

  // Waits until the program has opened the pipe for reading.
  bool Open() {
    for (int tries = 0; tries < 6000 && fd_ < 0; ++tries) {
      fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, 0);
    return fd_ >= 0;
  }
  bool Write(const std::string& bytes) {
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  // Waits until the program has read everything written so far.
  bool Drained() {
    for (int tries = 0; tries < 6000; ++tries) {
      int waiting = 0;
      if (::ioctl(fd_, FIONREAD, &waiting) == 0 && waiting == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

std::string Records(int count) {
  std::string records;
  for (int i = 0; i < count; ++i) records += kRecord + "\r\n";
  return records;
}

std::string ConvertedRecords(long count) {
  std::string records;
  for (long i = 0; i < count; ++i) records += Converted(kRecord, "800030000");
  return records;
}

// Two runs on one output (or report): the one that comes second is refused
// before it empties anything, and the first completes with exactly its own
// records; nothing is interleaved.
TEST(CommandLineFault, SecondRunOnAFileInUseIsRefused) {
  for (const char* shared : {"--output", "--report"}) {
    SCOPED_TRACE(shared);
    Scene first;
    FedInput fifo(first.folder / "in.fifo");
    first.options["--input"] = "in.fifo";
    StartedProgram running(ICD_PROGRAM, first.Arguments(), first.folder.Path().string());
    ASSERT_TRUE(fifo.Open());
    ASSERT_TRUE(fifo.Write(Records(10)));
    ASSERT_TRUE(fifo.Drained());  // the first run holds its files now

    Scene second = {};
    PutFile(second.folder / "out.txt", kOldOutput);
    second.options["--input"] = first.folder / "in.txt";
    second.options[shared] = first.folder / first.options[shared];
    const ProgramResult refused = second.Convert();
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("\" is in use by another run."));
    EXPECT_EQ(GetFile(second.folder / "out.txt"), kOldOutput);
    EXPECT_EQ(GetFile(second.folder / "report.txt"), kOldReport);

    fifo.Close();
    const ProgramResult done = running.Finish();
    EXPECT_EQ(done.exitCode, 0) << done.err;
    EXPECT_EQ(GetFile(first.folder / "out.txt"), ConvertedRecords(10));
    EXPECT_EQ(GetFile(first.folder / "report.txt"), ReportOf(10, 10));
  }
}

// SIGINT or SIGTERM stops a run at a record boundary, also while it waits for
// input: the output holds whole records only, as many as standard error says,
// the report is empty, and the exit status tells the signal.
TEST(CommandLineFault, StopSignalLeavesWholeRecordsAndAnEmptyReport) {
  const struct {
    int signal;
    int exitCode;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal);
    Scene scene;
    FedInput fifo(scene.folder / "in.fifo");
    scene.options["--input"] = "in.fifo";
    StartedProgram running(ICD_PROGRAM, scene.Arguments(), scene.folder.Path().string());
    ASSERT_TRUE(fifo.Open());
    ASSERT_TRUE(fifo.Write(Records(3000) + kRecord.substr(0, 7)));  // and the start of one more
    ASSERT_TRUE(fifo.Drained());
    running.Signal(c.signal);
    const ProgramResult result = running.Finish();
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    const std::string told = "the Output File holds the ";
    const auto at = result.err.find(told);
    ASSERT_NE(at, std::string::npos) << result.err;
    const long written = std::stol(result.err.substr(at + told.size()));
    EXPECT_GT(written, 0);
    EXPECT_LE(written, 3000);
    EXPECT_EQ(GetFile(scene.folder / "out.txt"), ConvertedRecords(written));
    EXPECT_EQ(GetFile(scene.folder / "report.txt"), "");
    EXPECT_EQ(result.out, "");
  }
}

// N in the message "N of M records could not be written ..."; -1 when none.
long RecordsLost(const std::string& message) {
  const auto at = message.find(" records could not be written");
  const auto of = at == std::string::npos ? at : message.rfind(" of ", at);
  const auto start = of == std::string::npos ? of : message.find_last_not_of("0123456789", of - 1);
  return start == std::string::npos ? -1 : std::stol(message.substr(start + 1));
}

// An output FIFO is written only while a reader is there: a reader that
// quits half-way fails the run (it neither waits for ever nor succeeds), and
// the message, the report and what the reader got agree on the records lost.
TEST(CommandLineFault, AnOutputFifoWhoseReaderQuitsFailsTheRun) {
  Scene scene;
  PutFile(scene.folder / "in.txt", Records(20000));
  Fifo out(scene.folder / "out.fifo");
  ASSERT_TRUE(out.OpenReader());
  scene.options["--output"] = "out.fifo";
  StartedProgram running(ICD_PROGRAM, scene.Arguments(), scene.folder.Path().string());
  std::string got;
  for (int tries = 0; tries < 6000 && got.size() < 1000; ++tries) {
    got += out.ReadSome(1000 - got.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  out.Close();
  const ProgramResult result = running.Finish();
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_THAT(result.err, HasSubstr("records could not be written to the Output File \"out.fifo\": Broken pipe."));
  const long lost = RecordsLost(result.err);
  EXPECT_GT(lost, 0);
  EXPECT_EQ(Count(GetFile(scene.folder / "report.txt"), "Records written to converted file:"), 20000 - lost);
  EXPECT_EQ(got, ConvertedRecords(20000).substr(0, got.size()));
}

// Ctrl-C ends a run that waits for its input: a FIFO no writer has opened
// yet, or one whose writer sends nothing. One signal is enough.
TEST(CommandLineFault, CtrlCEndsTheWaitForAFifoThatSendsNothing) {
  for (const bool writer : {false, true}) {
    SCOPED_TRACE(writer ? "a writer that sends nothing" : "no writer");
    Scene scene;
    FedInput fifo(scene.folder / "in.fifo");
    scene.options["--input"] = "in.fifo";
    StartedProgram running(ICD_PROGRAM, scene.Arguments(), scene.folder.Path().string());
    if (writer) {
      ASSERT_TRUE(fifo.Open());
    } else {
      ASSERT_TRUE(running.WaitUntilItHolds(scene.folder / "in.fifo"));
    }
    running.Signal(SIGINT);
    const ProgramResult result = running.Finish(std::chrono::seconds(20));
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_THAT(result.err, HasSubstr("the Output File holds the 0 records written before the stop"));
    EXPECT_EQ(GetFile(scene.folder / "out.txt"), "");
    EXPECT_EQ(GetFile(scene.folder / "report.txt"), "");
  }
}

// Every record format is stopped alike while it waits for its input: a
// NAACCR XML or delimited-text run over a FIFO whose writer has sent part of
// a document ends on one Ctrl-C with exit 130, its files as they were.
TEST(CommandLineFault, CtrlCEndsTheWaitOfEveryFormat) {
  struct Case {
    const char* format;
    std::string start;
  } cases[] = {
      {"naaccr-xml", "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n<Patient><Tumor>"},
      {"csv", "primarySite,histologyIcdO2,behaviorIcdO2\nC500,8000,3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TempFolder folder;
    PutFile(folder / "out", kOldOutput);
    PutFile(folder / "report.txt", kOldReport);
    PutFile(folder / "review.csv", "old review");
    FedInput fifo(folder / "in.fifo");
    StartedProgram running(ICD_PROGRAM,
                           {"convert", "--format", c.format, "--input", "in.fifo", "--output", "out", "--report",
                            "report.txt", "--review", "review.csv"},
                           folder.Path().string());
    ASSERT_TRUE(fifo.Open());
    ASSERT_TRUE(fifo.Write(c.start));
    ASSERT_TRUE(fifo.Drained());
    running.Signal(SIGINT);
    const ProgramResult result = running.Finish(std::chrono::seconds(20));
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_THAT(result.err, HasSubstr("were left as they were; the Review File was left as it was"));
    EXPECT_EQ(GetFile(folder / "out"), kOldOutput);
    EXPECT_EQ(GetFile(folder / "report.txt"), kOldReport);
    EXPECT_EQ(GetFile(folder / "review.csv"), "old review");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 4);
  }
}

// An output FIFO that no reader opens keeps the run waiting, as any program
// waits; one SIGTERM ends the wait, with the exit status of the signal and
// the input untouched and the report as it was.
TEST(CommandLineFault, OneSigtermEndsTheWaitForAnOutputFifosReader) {
  Scene scene;
  FedInput in(scene.folder / "in.fifo");
  Fifo out(scene.folder / "out.fifo");
  scene.options["--input"] = "in.fifo";
  scene.options["--output"] = "out.fifo";
  StartedProgram running(ICD_PROGRAM, scene.Arguments(), scene.folder.Path().string());
  ASSERT_TRUE(in.Open());  // the run has its input: next it waits for the output's reader
  running.Signal(SIGTERM);
  const ProgramResult result = running.Finish(std::chrono::seconds(20));
  EXPECT_EQ(result.exitCode, 143) << result.err;
  EXPECT_THAT(result.err, HasSubstr("termination request (SIGTERM)"));
  EXPECT_EQ(GetFile(scene.folder / "report.txt"), kOldReport);
}

// A disk that fills up in the middle of a record: the output is cut back to
// the records counted as written, and the report and the message agree.
TEST(CommandLineFault, WriteFailureLeavesWholeRecordsOnly) {
  Scene scene;
  PutFile(scene.folder / "in.txt", Records(100));
  const ProgramResult result = scene.Convert(ProgramOptions::FileSizeLimit(1000));  // 45 records and 10 bytes
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.err, HasSubstr("55 of 100 records could not be written to the Output File \"out.txt\": File "
                                    "too large. The report counts them as not written."));
  EXPECT_EQ(GetFile(scene.folder / "out.txt"), ConvertedRecords(45));
  EXPECT_EQ(GetFile(scene.folder / "report.txt"), ReportOf(100, 45));
}

}  // namespace
