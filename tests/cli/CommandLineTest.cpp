#include "cli/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "engine/ICDException.h"
#include "cli/LastResort.h"
#include "cli/Version.h"
#include "library/IcdConvert.h"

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

// The text as UTF-16 with its byte order mark, big- or little-endian.
std::string Utf16(const std::string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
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

// Every way of asking for help shows it (and opens no window): -? and, on
// Windows, /? as Windows programs are asked.
TEST(CommandLine, HelpListsEveryOptionAndTheWindowForms) {
#ifdef _WIN32
  for (const char* form : {"--help", "-h", "-?", "/?"}) {
#else
  for (const char* form : {"--help", "-h", "-?"}) {
#endif
    std::string argument = form;
    char* argv[] = {const_cast<char*>("icdconvert"), argument.data()};
    EXPECT_TRUE(IsCommandLineRequest(2, argv)) << form;
    const Outcome outcome = Invoke({form});
    EXPECT_EQ(outcome.exitCode, 0);
    for (const char* option : {"--input FILE", "--output FILE", "--report FILE", "--in-length N", "--out-length N",
                               "--site-col N", "--hist-col N", "--beh-col N", "--icdo3-hist-col N", "--icdo3-beh-col N",
                               "--flags-col N", "--conversion-col N", "--only-if-blank", "--settings FILE",
                               "--format FORMAT", "--no-conversion-flag", "--flags-item NAACCR_ID",
                               "--review FILE", "--id-col N", "--id-length N", "--id2-col N", "--id2-length N"})
      EXPECT_NE(outcome.out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    EXPECT_NE(outcome.out.find("icdconvert                  open the window"), std::string::npos);
    EXPECT_NE(outcome.out.find("icdconvert FILE.cvt         open the window with a conversion settings file"),
              std::string::npos);
  }
  EXPECT_EQ(Invoke({"convert", "--help"}).exitCode, 0);
}

// The examples can be pasted into the system's own shell: cmd continues a
// line with ^ and takes no \ there; a POSIX shell the other way round.
TEST(CommandLine, HelpExamplesContinueLinesAsTheSystemsShellDoes) {
#ifdef _WIN32
  const char continued = '^', foreign = '\\';
  const std::string program = "  icdconvert.exe convert ";
#else
  const char continued = '\\', foreign = '^';
  const std::string program = "  icdconvert convert ";
#endif
  const std::string help = Invoke({"--help"}).out;
  const std::size_t start = help.find("Examples:\n");
  ASSERT_NE(start, std::string::npos);
  std::istringstream examples(help.substr(start, help.find("\n\n", start) - start));
  int continuedLines = 0, commands = 0;
  for (std::string line; std::getline(examples, line);) {
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.back(), foreign) << line;
    continuedLines += line.back() == continued;
    if (line.rfind("  icdconvert", 0) != 0) continue;
    EXPECT_EQ(line.rfind(program, 0), 0u) << line;
    ++commands;
  }
  EXPECT_GT(continuedLines, 0);
  EXPECT_GT(commands, 0);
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

// A NAACCR XML input is recognised by its content, with or without --format;
// the options of the other format are refused as bad usage.
TEST(CommandLine, ConvertsNaaccrXmlChosenByContentOrByName) {
  TempFolder folder;
  const std::string tumor = "<Item naaccrId=\"primarySite\">C500</Item><Item naaccrId=\"histologyIcdO2\">8500</Item>"
                            "<Item naaccrId=\"behaviorIcdO2\">3</Item>";
  const std::string input = "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Patient><Tumor>" + tumor +
                            "</Tumor></Patient></NaaccrData>";
  const std::string converted = "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Patient><Tumor>" + tumor +
                                "<Item naaccrId=\"histologicTypeIcdO3\">8500</Item><Item naaccrId=\"behaviorCodeIcdO3\">3</Item>"
                                "<Item naaccrId=\"myFlags\">0000</Item></Tumor></Patient></NaaccrData>";
  PutFile(folder / "in.xml", input);
  const std::vector<std::string> files = {"convert", "--input", folder / "in.xml", "--output", folder / "out.xml",
                                          "--report", folder / "report.txt", "--no-conversion-flag",
                                          "--flags-item", "myFlags"};
  for (const bool named : {false, true}) {
    std::vector<std::string> arguments = files;
    if (named) arguments.insert(arguments.end(), {"--format", "naaccr-xml"});
    const Outcome outcome = Invoke(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(GetFile(folder / "out.xml"), converted);
    EXPECT_NE(outcome.out.find("Records read from input file:                   1\n"), std::string::npos);
  }

  struct Case {
    std::vector<std::string> extra;
    std::string reason;
  } const cases[] = {
      {{"--site-col", "1"},
       "--site-col does not apply to the naaccr-xml format (chosen for this input; give --format fixed-width to read "
       "it so)"},
      {{"--format", "naaccr-xml", "--in-length", "9"}, "--in-length does not apply to the naaccr-xml format"},
      {{"--format", "fixed-width"}, "--no-conversion-flag does not apply to the fixed-width format"},
      {{"--format", "xml"}, "--format needs one of fixed-width, naaccr-xml, csv, not 'xml'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = files;
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Outcome outcome = Invoke(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.reason;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "icdconvert: " + c.reason);
  }
  std::vector<std::string> arguments = files;
  arguments[9] = "histologicTypeIcdO3";  // an item the run itself writes
  EXPECT_EQ(Invoke(arguments).exitCode, 2);
}

// Without --format, an input that is not fixed-width by its options is named
// for what it looked like and why it could not be read, in one line, as a
// failed run (exit 1), never answered with the fixed-width options' usage;
// R's header (first cell "") and empty header cells are recognised.
TEST(CommandLine, UnrecognisedInputIsNamedForWhatItLookedLike) {
  TempFolder folder;
  std::string damagedGzip = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03" + std::string(8, 'x');
  struct Case {
    const char* file;
    std::string bytes;  // none: the file is missing
    int exitCode;
    std::string said;  // the line on standard error, or a line of the report
  } const cases[] = {
      {"missing.txt", "", 1, "icdconvert: Input File \"" + (folder / "missing.txt") +
                                 "\" cannot be opened: No such file or directory.\n"},
      {"wrong-root.xml", "<?xml version=\"1.0\"?>\n<Registry><Patient/></Registry>\n", 1,
       "looks like NAACCR XML but cannot be read as it: it is XML whose first element is Registry, not NaaccrData."},
      {"broken.xml", "<?xml version=\"1.0\"?>\n<NaaccrData <Patient>\n", 1,
       "looks like NAACCR XML but cannot be read as it: it is XML that is not well-formed: not well-formed (invalid "
       "token) at line 2, column 13."},
      {"utf7.xml", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>\n<NaaccrData/>\n", 1,
       "it is XML in the encoding UTF-7, which is not read"},
      {"damaged.xml.gz", damagedGzip, 1, "looks like gzip data but cannot be read as it: the gzip data"},
      {"numbers.csv", "primarySite,8140,behaviorIcdO2\nC500,8120,0\n", 1,
       "looks like delimited text but cannot be read as it: its first line has 3 cells divided by ',', but cell 2 "
       "(\"8140\") is not a column name: it holds no letter."},
      {"r-export.csv", "\"\",\"primarySite\",\"histologyIcdO2\",\"behaviorIcdO2\"\n\"1\",\"C500\",\"8120\",\"0\"\n", 0,
       "Records read from input file:                   1\n"},
      {"empty-cell.csv", "id,,primarySite,histologyIcdO2,behaviorIcdO2\n1,,C500,8120,0\n", 0,
       "Records read from input file:                   1\n"},
      {"plain.txt", "C50081200\n", 2, "icdconvert: --in-length is required\n"},
      {"unicode-text.txt", Utf16("primarySite\thistologyIcdO2\tbehaviorIcdO2\r\nC500\t8120\t0\r\n", false), 1,
       "\" is UTF-16 text, which this program does not read: save it as UTF-8"},
      {"utf16.xml", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<NaaccrData/>\n", true), 1,
       "\" is UTF-16 text, which this program does not read: save it as UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!c.bytes.empty()) PutFile(folder / c.file, c.bytes);
    const Outcome outcome = Invoke({"convert", "--input", folder / c.file, "--output", folder / "out", "--report",
                                    folder / "report.txt"});
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
    EXPECT_THAT(c.exitCode == 0 ? outcome.out : outcome.err, ::testing::HasSubstr(c.said));
    if (c.exitCode != 1) continue;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    // A caller of the library entry gets the same first message, with no format named.
    icd::Request request;
    request.input = folder / c.file, request.output = folder / "out", request.report = folder / "report.txt";
    const icd::Result result = icd::Convert(request);
    EXPECT_EQ(result.status, icd::Status::kRefused);
    EXPECT_EQ("icdconvert: " + result.message + "\n", outcome.err);
  }
}

// Delimited text is recognised by its header row of names, or chosen by name;
// columns are picked by their header names, and the review list titles the
// ID columns with theirs.
TEST(CommandLine, ConvertsDelimitedTextWithColumnsChosenByName) {
  TempFolder folder;
  PutFile(folder / "in.csv", "Case;Site;Morph\r\nP1;C50.9;8120/0\r\n");
  const std::vector<std::string> files = {"convert", "--input", folder / "in.csv", "--output", folder / "out.csv",
                                          "--report", folder / "report.txt", "--site-field", "site",
                                          "--hist-field", "MORPH", "--icdo3-hist-field", "ICD-O-3",
                                          "--icdo3-beh-field", "ICD-O-3", "--review", folder / "review.csv",
                                          "--id-field", "Case"};
  for (const bool named : {false, true}) {
    std::vector<std::string> arguments = files;
    if (named) arguments.insert(arguments.end(), {"--format", "csv", "--separator", "semicolon"});
    const Outcome outcome = Invoke(arguments);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(GetFile(folder / "out.csv"), "Case;Site;Morph;ICD-O-3\r\nP1;C50.9;8120/0;8120/1\r\n");
    EXPECT_NE(outcome.out.find("Hand review = 1:                                1\n"), std::string::npos);
    const std::string review = GetFile(folder / "review.csv");
    EXPECT_EQ(review.substr(0, review.find(',', review.find(',') + 1) + 1), "Record,Case,");
    // The codes as they stand in the record; the behavior is the one the histology carries.
    EXPECT_NE(review.find("\r\n1,P1,,C50.9,8120/0,0,"), std::string::npos) << review;
  }

  struct Case {
    std::vector<std::string> extra;
    std::string reason;
  } const cases[] = {
      {{"--separator", "pipe"}, "--separator needs comma, semicolon or tab, not 'pipe'"},
      {{"--beh-field", " "}, "--beh-field needs the name of a column of the header"},
      // 0 was "none" for the fixed-width columns; it names no column of a header.
      {{"--flags-field", "0"},
       "--flags-field needs the name of a column of the header, not 0 (leave the option out instead)"},
      {{"--conversion-field", " 0 "},
       "--conversion-field needs the name of a column of the header, not 0 (leave the option out instead)"},
      {{"--format", "fixed-width"}, "--site-field does not apply to the fixed-width format"},
      {{"--in-length", "9"},
       "--in-length does not apply to the csv format (chosen for this input; give --format fixed-width to read it "
       "so)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = files;
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    const Outcome outcome = Invoke(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.reason;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), "icdconvert: " + c.reason);
  }

  // A run that fails names the line; the files stay as they were.
  PutFile(folder / "in.csv", "Case;Site;Morph\r\nP1;C50.9;8120/0\r\nP2;C50.9\r\n");
  const Outcome failed = Invoke(files);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("line 3: the row has 2 fields where the header has 3"), std::string::npos) << failed.err;
  EXPECT_EQ(GetFile(folder / "out.csv"), "Case;Site;Morph;ICD-O-3\r\nP1;C50.9;8120/0;8120/1\r\n");
}

// The review list names a NAACCR XML tumor by its patient and tumor numbers.
TEST(CommandLine, ReviewFileOfNaaccrXmlNamesPatientAndTumor) {
  TempFolder folder;
  PutFile(folder / "in.xml",
          "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Patient><Item naaccrId=\"patientIdNumber\">00000042</Item>"
          "<Tumor><Item naaccrId=\"tumorRecordNumber\">03</Item><Item naaccrId=\"primarySite\">D500</Item>"
          "<Item naaccrId=\"histologyIcdO2\">8000</Item><Item naaccrId=\"behaviorIcdO2\">3</Item></Tumor>"
          "</Patient></NaaccrData>");
  const Outcome outcome = Invoke({"convert", "--input", folder / "in.xml", "--output", folder / "out.xml", "--report",
                                  folder / "report.txt", "--review", folder / "review.csv"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  const std::string review = GetFile(folder / "review.csv");
  EXPECT_EQ(review.substr(0, review.find(',', review.find(',') + 1) + 1), "Record,patientIdNumber,");
  EXPECT_NE(review.find("\r\n1,00000042,03,D500,"), std::string::npos) << review;
  EXPECT_NE(outcome.out.find("1 record listed for review in "), std::string::npos);
}

// The review file lists exactly the records whose flags in the converted file
// are not "0000", named by the record number in columns 1-10, and one line
// after the report says how many and where.
TEST(CommandLine, ReviewFileListsTheFlaggedRecordsAndSaysWhere) {
  TempFolder folder;
  std::vector<std::string> arguments = ExampleConvert(folder);
  const std::string review = folder / "review.csv";
  arguments.insert(arguments.end(), {"--review", review, "--id-col", "1", "--id-length=10"});
  const Outcome outcome = Invoke(arguments);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

  std::vector<std::string> flagged;  // "record number,flags" of each flagged output record
  const std::string converted = GetFile(folder / "out.txt");
  for (std::size_t at = 0; at < converted.size(); at += 62) {
    const std::string flags = converted.substr(at + 40, 4);
    if (flags != "0000") flagged.push_back(converted.substr(at, 10) + "," + flags);
  }
  std::vector<std::string> listed;
  const std::string csv = GetFile(review);
  for (std::size_t start = csv.find("\r\n") + 2; start < csv.size(); start = csv.find("\r\n", start) + 2) {
    std::string row = csv.substr(start, csv.find("\r\n", start) - start);
    std::vector<std::string> fields;
    for (std::size_t from = 0, comma; from <= row.size(); from = comma + 1) {
      comma = std::min(row.find(',', from), row.size());
      fields.push_back(row.substr(from, comma - from));
    }
    ASSERT_GE(fields.size(), 13u) << row;
    EXPECT_EQ(std::stoi(fields[0]), std::stoi(fields[1])) << row;
    listed.push_back(fields[1] + "," + fields[8] + fields[9] + fields[10] + fields[11]);
  }
  EXPECT_FALSE(flagged.empty());
  EXPECT_EQ(listed, flagged);
  EXPECT_EQ(outcome.out, WithoutCarriageReturns(GetFile(kExamples + "/expected/sample-report.txt")) +
                             std::to_string(flagged.size()) + " records listed for review in " + review + "\n");
}

TEST(CommandLine, IdOptionsNeedAReviewFileAndALength) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> added;
    const char* reason;
  } const cases[] = {
      {{"--id-col", "1", "--id-length", "10"}, "--id-col is used only with --review or --preview"},
      {{"--id2-length", "2"}, "--id2-length is used only with --review or --preview"},
      {{"--review", folder / "r.csv", "--id-col", "1"}, "--id-col needs --id-length"},
      {{"--review", folder / "r.csv", "--id-length", "3", "--id2-col", "5"}, "--id2-col needs --id2-length"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = ExampleConvert(folder);
    arguments.insert(arguments.end(), c.added.begin(), c.added.end());
    const Outcome outcome = Invoke(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.reason;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), std::string("icdconvert: ") + c.reason);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "r.csv"));
  }
}

// A dry run prints what the run prints (saying the list "would be" written)
// and leaves the folder as it was, empty or holding older files.
TEST(CommandLine, DryRunPrintsTheReportOfARunAndChangesNoFile) {
  TempFolder folder;
  std::vector<std::string> arguments = ExampleConvert(folder);
  arguments.insert(arguments.end(), {"--review", folder / "review.csv", "--id-col", "1", "--id-length", "10"});
  const Outcome run = Invoke(arguments);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"out.txt", "report.txt", "review.csv"}) PutFile(folder / name, "older");
  const std::vector<std::string> before = FolderListing(folder);
  arguments.push_back("--dry-run");
  const Outcome dry = Invoke(arguments);
  EXPECT_EQ(dry.exitCode, 0) << dry.err;
  EXPECT_EQ(FolderListing(folder), before);
  std::string expected = run.out;
  expected.insert(expected.find(" listed for review"), " would be");
  EXPECT_EQ(dry.out, expected);
  EXPECT_EQ(dry.err, "icdconvert: a dry run: no file was created, emptied or replaced\n");
}

// On a pipe (not a terminal) the preview is CSV: the columns shown, the
// record's codes and proposal, its bytes with the codes marked; it needs no
// file to write, and a settings file's are left alone.
TEST(CommandLine, PreviewPrintsTheFirstRecordsAsCsvWhenNotOnATerminal) {
  TempFolder folder;
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(kExamples);
  const Outcome outcome = Invoke({"convert", "--settings", "sample.cvt", "--preview", "2", "--id-col", "1",
                                  "--id-length", "10"});
  std::filesystem::current_path(home);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            "Record,ID,Site,ICD-O-2 Histology,ICD-O-2 Behavior,ICD-O-3 Histology in Record,Site Bytes,"
            "Histology Bytes,Behavior Bytes,ICD-O-3 Histology Bytes,Proposed ICD-O-3 Histology,"
            "Proposed ICD-O-3 Behavior,Hand Review,Invalid Site,Invalid Histology,Invalid Behavior,Handling,Reason\n"
            "1,0000000001,C500,8500,3,    ,000001[C500]······,······[8500]3·····,··8500[3]······,3·····[····]······,"
            "8500,3,0,0,0,0,recoded,\n"
            "2,0000000002,C180,8140,3,    ,000002[C180]······,······[8140]3·····,··8140[3]······,3·····[····]······,"
            "8140,3,0,0,0,0,recoded,\n");
  EXPECT_FALSE(std::filesystem::exists(kExamples + "/sample-converted.txt"));
}

// A preview whose settings cannot be read says why and fails; its warnings
// go to standard error, the data stay alone on standard output.
TEST(CommandLine, PreviewWarnsAndFailsOnStandardError) {
  TempFolder folder;
  std::vector<std::string> arguments = {"convert", "--input", kExamples + "/sample.txt", "--in-length", "60",
                                        "--out-length", "60", "--site-col", "12", "--hist-col", "21", "--beh-col",
                                        "25", "--icdo3-hist-col", "31", "--icdo3-beh-col", "35", "--preview", "40"};
  const Outcome warned = Invoke(arguments);
  EXPECT_EQ(warned.exitCode, 0);
  EXPECT_EQ(warned.err, "icdconvert: warning: 36 of the first 36 records have an invalid ICD-O-2 site or histology "
                        "code: the columns of the codes may be wrong.\n");
  arguments[16] = "61";  // the ICD-O-3 behavior column beyond the output record
  const Outcome failed = Invoke(arguments);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out.substr(0, 7), "Record,");
  EXPECT_THAT(failed.err, ::testing::HasSubstr("icdconvert: ICD-O-3 Behavior Column"));
}

TEST(CommandLine, PreviewAndDryRunRefuseWhatMakesNoSenseWithThem) {
  TempFolder folder;
  struct Case {
    std::vector<std::string> added;
    const char* reason;
  } const cases[] = {
      {{"--preview", "5", "--dry-run"}, "--preview and --dry-run do not go together: a preview reads the first records only"},
      {{"--preview", "5"}, "--output does not go with --preview, which writes no file"},
      {{"--preview", "0"}, "--preview needs a number of records from 1 to 10000, not '0'"},
      {{"--preview", "10001"}, "--preview needs a number of records from 1 to 10000, not '10001'"},
      {{"--preview", "99999999999999999999"},
       "--preview needs a number of records from 1 to 10000, not '99999999999999999999'"},
      {{"--preview", "ten"}, "--preview needs a whole number written in digits, not 'ten'"},
      {{"--dry-run=yes"}, "--dry-run takes no value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = ExampleConvert(folder);
    arguments.insert(arguments.end(), c.added.begin(), c.added.end());
    const Outcome outcome = Invoke(arguments);
    EXPECT_EQ(outcome.exitCode, 2) << c.reason;
    EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), std::string("icdconvert: ") + c.reason);
    EXPECT_EQ(outcome.out, "") << c.reason;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
  }
}

TEST(CommandLine, VersionComesFromTheProject) {
  const Outcome outcome = Invoke({"--version"});
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, std::string("icdconvert ") + ICD_PROGRAM_VERSION + "\n");
  EXPECT_STRNE(ICD_PROGRAM_VERSION, "");
}

}  // namespace

// Whatever escapes the program ends as one line on standard error and exit 1.
TEST(RunGuarded, AnEscapedExceptionOfAnyKindIsOneLineAndExitOne) {
  struct Case {
    std::function<int()> program;
    const char* line;
  } cases[] = {
      {[]() -> int { ThrowICDException("Input File \"x\" is gone.", "Cwrapper"); }, "icdconvert: Input File \"x\" is gone.\n"},
      {[]() -> int { throw std::out_of_range("stol"); }, "icdconvert: unexpected error: stol\n"},
      {[]() -> int { throw 42; }, "icdconvert: unexpected error of an unknown kind\n"},
      {[] { return 3; }, ""},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const int status = RunGuarded(c.program);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_EQ(status, std::string(c.line).empty() ? 3 : 1);
  }
}
