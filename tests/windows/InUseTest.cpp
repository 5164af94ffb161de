// A file that another program holds open without sharing it (as a
// spreadsheet holds an open CSV) is named as in use by another program,
// wherever the program opens, reads or replaces a file the user named: the
// input, output and report of a run, a settings file read or saved, the review
// list. A refusal for another reason keeps the system's own text.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "OsError.h"
#include "OsFile.h"
#include "Process.h"
#include "ZdException.h"
#include "win32/Errors.h"
#include "cli/CommandLine.h"
#include "review/ReviewList.h"
#include "settings/AtomicFile.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsWriter.h"

namespace {

constexpr const char* kInUse = "in use by another program";

// Holds a file open with no sharing at all while it lives.
class HeldOpen {
 public:
  explicit HeldOpen(const std::string& path)
      : handle_(::CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
    if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
  }
  ~HeldOpen() { ::CloseHandle(handle_); }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;

 private:
  HANDLE handle_;
};

TEST(FileInUse, ASharingViolationIsNamedAndAPlainRefusalIsNot) {
  TempFolder folder;
  const std::string held = folder / "held.csv";
  PutFile(held, "a,b\r\n");
  {
    HeldOpen holder(held);
    errno = 0;
    EXPECT_LT(os::OpenFile(held.c_str(), os::OpenMode{}), 0);
    EXPECT_EQ(errno, EACCES);  // callers that sort by errno still see a refusal
    EXPECT_TRUE(os::FileInUse(errno));
    EXPECT_EQ(os::ErrnoText(errno), "the file is in use by another program");
  }
  // A later refusal for another reason (no right to the file) reads as the
  // system's: the earlier cause does not stick.
  os::win32::SetLastErrorAndErrno(ERROR_ACCESS_DENIED);
  EXPECT_EQ(errno, EACCES);
  EXPECT_FALSE(os::FileInUse(errno));
  EXPECT_EQ(os::ErrnoText(errno), std::strerror(EACCES));
}

// Runs the command line in this process; its error output.
std::string Convert(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"icdconvert", "convert"});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data());
  ::testing::internal::GetCapturedStdout();
  std::string error = ::testing::internal::GetCapturedStderr();
  if (status == 0) error = "(the run succeeded) " + error;
  return error;
}

// The example's fixed-width records, written in place.
std::string ConvertFixedWidth(const TempFolder& folder) {
  return Convert({"--input", folder / "in.txt", "--output", folder / "out.txt", "--report", folder / "report.txt",
                  "--in-length", "60", "--out-length", "60", "--site-col", "11", "--hist-col", "21", "--beh-col",
                  "25", "--icdo3-hist-col", "31", "--icdo3-beh-col", "35", "--flags-col", "41"});
}

// Delimited text, whose output and report are written beside and put in
// place at the end.
std::string ConvertDelimitedText(const TempFolder& folder) {
  return Convert({"--format", "csv", "--input", folder / "in.csv", "--output", folder / "out.csv", "--report",
                  folder / "report.txt", "--site-field", "Site", "--hist-field", "Morphology", "--beh-field",
                  "Behavior", "--icdo3-hist-field", "Morphology O3", "--icdo3-beh-field", "Behavior O3"});
}

// Delimited text with no --format: the format is told from the input's
// content, which a held file keeps from being seen.
std::string ConvertUnnamedFormat(const TempFolder& folder) {
  return Convert({"--input", folder / "in.csv", "--output", folder / "out.csv", "--report", folder / "report.txt",
                  "--site-field", "Site", "--hist-field", "Morphology", "--beh-field", "Behavior",
                  "--icdo3-hist-field", "Morphology O3", "--icdo3-beh-field", "Behavior O3"});
}

std::string ReadReviewList(const std::string& path) {
  review::ReviewList list;
  std::string error;
  if (list.Open(path, error)) return "(the list was read)";
  return error;
}

std::string ReadSettingsFile(const std::string& path) {
  try {
    cvt::ReadSettings(path);
  } catch (ZdException& x) {
    return x.GetMessage();
  }
  return "(the settings were read)";
}

std::string SaveSettingsFile(const std::string& path) {
  try {
    cvt::WriteSettings(path, cvt::ConversionSettings{});
  } catch (const cvt::FileWriteError& x) {
    return x.what();
  }
  return "(the settings were saved)";
}

struct HeldFileCase {
  const char* what;
  const char* held;  // the file of the folder another program holds
  std::function<std::string(const TempFolder&)> use;
};

TEST(FileInUse, EveryFileTheUserNamesSaysSoWhenAnotherProgramHoldsIt) {
  const HeldFileCase cases[] = {
      {"a fixed-width run's input", "in.txt", ConvertFixedWidth},
      {"a fixed-width run's output", "out.txt", ConvertFixedWidth},
      {"a fixed-width run's report", "report.txt", ConvertFixedWidth},
      {"a delimited text run's input", "in.csv", ConvertDelimitedText},
      {"a delimited text run's output", "out.csv", ConvertDelimitedText},
      {"a delimited text run's report", "report.txt", ConvertDelimitedText},
      {"an input whose format is told from its content", "in.csv", ConvertUnnamedFormat},
      {"a settings file read", "settings.cvt",
       [](const TempFolder& f) { return ReadSettingsFile(f / "settings.cvt"); }},
      {"a settings file saved", "settings.cvt",
       [](const TempFolder& f) { return SaveSettingsFile(f / "settings.cvt"); }},
      {"the review list", "review.csv", [](const TempFolder& f) { return ReadReviewList(f / "review.csv"); }},
  };
  for (const HeldFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    PutFile(folder / "in.txt", GetFile(std::string(ICD_EXAMPLES) + "/sample.txt"));
    PutFile(folder / "in.csv", "Site,Morphology,Behavior\r\nC500,8000,3\r\n");
    for (const char* name : {"out.txt", "out.csv", "report.txt"}) PutFile(folder / name, "before\r\n");
    PutFile(folder / "settings.cvt", "[Conversion Information]\r\n");
    PutFile(folder / "review.csv", GetFile(std::string(ICD_REVIEW_FIXTURES) + "/reasons-review.csv"));
    std::string message;
    {
      HeldOpen holder(folder / c.held);
      message = c.use(folder);
    }
    EXPECT_NE(message.find(kInUse), std::string::npos) << message;
    EXPECT_EQ(message.find("Permission denied"), std::string::npos) << message;
    EXPECT_NE(message.find(c.held), std::string::npos) << "the message names the file: " << message;
    EXPECT_NE(c.use(folder).find("(the"), std::string::npos) << "once let go, the file is used";
  }
}

}  // namespace
