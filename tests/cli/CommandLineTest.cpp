#include "cli/CommandLine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "cli/Version.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out, err;
};

Outcome Invoke(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "icdconvert");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int exitCode = RunCommandLine(static_cast<int>(argv.size()), argv.data());
  std::string out = ::testing::internal::GetCapturedStdout();
  return {exitCode, out, ::testing::internal::GetCapturedStderr()};
}

const std::string kExamples = ICD_EXAMPLES;

// The example's options (see scripts/run.sh), writing into folder.
std::vector<std::string> ExampleConvert(const TempFolder& folder) {
  return {"convert", "--input", kExamples + "/sample.txt", "--output", folder / "out.txt", "--report",
          folder / "report.txt", "--in-length", "60", "--out-length", "60", "--site-col", "11",
          "--hist-col", "21", "--beh-col", "25", "--icdo3-hist-col", "31", "--icdo3-beh-col", "35",
          "--flags-col", "41", "--conversion-col=46"};
}

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(CommandLine, ConvertsTheExampleAndPrintsItsReport) {
  TempFolder folder;
  const Outcome outcome = Invoke(ExampleConvert(folder));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  const std::string report = GetFile(kExamples + "/expected/sample-report.txt");
  EXPECT_EQ(GetFile(folder / "report.txt"), report);
  EXPECT_EQ(outcome.out, WithoutCarriageReturns(report));
  EXPECT_EQ(GetFile(folder / "out.txt"), GetFile(kExamples + "/expected/sample-converted.txt"));
}

TEST(CommandLine, OmittedOptionalColumnsAreOff) {
  TempFolder folder;
  PutFile(folder / "in.txt", "C50081200 \n");
  const Outcome outcome = Invoke({"convert", "--input", folder / "in.txt", "--output", folder / "out.txt", "--report",
                               folder / "report.txt", "--in-length", "10", "--out-length", "15", "--site-col", "1",
                               "--hist-col", "5", "--beh-col", "9", "--icdo3-hist-col", "10", "--icdo3-beh-col", "14",
                               "--only-if-blank"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(GetFile(folder / "out.txt"), "C5008120081201 \r\n");
}

TEST(CommandLine, FailedRunPrintsOneLineAndExitsOne) {
  TempFolder folder;
  std::vector<std::string> arguments = ExampleConvert(folder);
  arguments[2] = folder / "missing.txt";
  const Outcome outcome = Invoke(arguments);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "icdconvert: Input File \"" + (folder / "missing.txt") +
                             "\" cannot be opened: No such file or directory. (call path: Wrapper() of Cwrapper)\n");
}

TEST(CommandLine, BadUsageExitsTwoWithTheReasonAndTouchesNoFile) {
  TempFolder folder;
  struct Case {
    const char* reason;
    std::function<void(std::vector<std::string>&)> change;
  } cases[] = {
      {"unknown option '--colour'", [](auto& a) { a.push_back("--colour"); }},
      {"unknown option 'extra'", [](auto& a) { a.push_back("extra"); }},
      {"--report is required", [](auto& a) { a.erase(a.begin() + 5, a.begin() + 7); }},
      {"--site-col needs a whole number written in digits, not '1x'", [](auto& a) { a[12] = "1x"; }},
      {"--in-length needs a whole number written in digits, not '-60'", [](auto& a) { a[8] = "-60"; }},
      {"--conversion-col needs a whole number written in digits, not ''", [](auto& a) { a.back() = "--conversion-col="; }},
      {"--hist-col is given twice", [](auto& a) { a.insert(a.end(), {"--hist-col", "21"}); }},
      {"--flags-col needs a value", [](auto& a) {
         a.pop_back();
         a.pop_back();
       }},
      {"--only-if-blank takes no value", [](auto& a) { a.push_back("--only-if-blank=yes"); }},
      {"unknown command 'konvert'", [](auto& a) { a[0] = "konvert"; }},
      {"no command given", [](auto& a) { a.clear(); }},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = ExampleConvert(folder);
    c.change(arguments);
    const Outcome outcome = Invoke(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.reason;
    EXPECT_EQ(outcome.out, "") << c.reason;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), std::string("icdconvert: ") + c.reason);
    EXPECT_NE(outcome.err.find("\nUsage:\n"), std::string::npos) << c.reason;
    struct stat status {};
    EXPECT_NE(::stat((folder / "out.txt").c_str(), &status), 0) << c.reason;
    EXPECT_NE(::stat((folder / "report.txt").c_str(), &status), 0) << c.reason;
  }
}

TEST(CommandLine, HelpListsEveryOptionAndTheWindowForms) {
  for (const char* form : {"--help", "-h"}) {
    const Outcome outcome = Invoke({form});
    EXPECT_EQ(outcome.exitCode, 0);
    for (const char* option : {"--input FILE", "--output FILE", "--report FILE", "--in-length N", "--out-length N",
                               "--site-col N", "--hist-col N", "--beh-col N", "--icdo3-hist-col N", "--icdo3-beh-col N",
                               "--flags-col N", "--conversion-col N", "--only-if-blank", "--settings FILE"})
      EXPECT_NE(outcome.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    EXPECT_NE(outcome.out.find("icdconvert                  open the window"), std::string::npos);
    EXPECT_NE(outcome.out.find("icdconvert FILE.cvt         open the window with a conversion settings file"),
              std::string::npos);
  }
  EXPECT_EQ(Invoke({"convert", "--help"}).exitCode, 0);
}

// The bundled settings file names its files relative to its own folder, so the
// command runs there; the output files are overridden into the test's folder.
TEST(CommandLine, SettingsFileSuppliesTheValuesLeftOut) {
  TempFolder folder;
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(kExamples);
  const Outcome outcome = Invoke({"convert", "--settings", "sample.cvt", "--output", folder / "out.txt",
                                  "--report=" + (folder / "report.txt"), "--conversion-col", "46"});
  std::filesystem::current_path(home);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(GetFile(folder / "out.txt"), GetFile(kExamples + "/expected/sample-converted.txt"));
  EXPECT_EQ(GetFile(folder / "report.txt"), GetFile(kExamples + "/expected/sample-report.txt"));
}

// A settings file that cannot be read, or that lacks a file name the command
// line does not give either, ends the command as bad usage; nothing is created.
TEST(CommandLine, UnusableSettingsFileIsBadUsage) {
  TempFolder folder;
  PutFile(folder / "no-input.cvt", "[Conversion Information]\r\nOutput File Name = out.txt\r\n");
  struct Case {
    std::string settings;
    std::string firstLine;
  } const cases[] = {
      {folder / "missing.cvt", "icdconvert: cannot read the settings file: \"" + NativeName(folder / "missing.cvt") +
                                   "\" does not exist. (call path: SetName() of ZdIniFile, Constructor() of ZdIniFile)"},
      {folder / "no-input.cvt", "icdconvert: --input is required: the settings file has no \"Input File Name\""},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Invoke({"convert", "--settings", c.settings, "--report", folder / "report.txt"});
    EXPECT_EQ(outcome.exitCode, 2) << c.settings;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), c.firstLine);
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "missing.cvt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "report.txt"));
}

TEST(CommandLine, VersionComesFromTheProject) {
  const Outcome outcome = Invoke({"--version"});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, std::string("icdconvert ") + ICD_PROGRAM_VERSION + "\n");
  EXPECT_STRNE(ICD_PROGRAM_VERSION, "");
}

}  // namespace
