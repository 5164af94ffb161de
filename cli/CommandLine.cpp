#include "cli/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "cli/PreviewOutput.h"
#include "cli/ProgressLine.h"
#include "cli/Version.h"
#include "formats/RecordFormats.h"
#include "library/IcdConvert.h"
#include "OsConsole.h"
#include "platform/text/Console.h"
#include "platform/text/ConsoleOutput.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kRunFailed = 1;
constexpr int kBadUsage = 2;
constexpr char kHelp[] = "--help";

int BadUsage(const std::string& why) {
  Print(stderr, "%s: %s\n\n%s", ICD_PROGRAM_NAME, why.c_str(), CommandLineUsage().c_str());
  return kBadUsage;
}

// A refusal of the options; or, when it is about the input (which could not
// be opened, or plainly is of a format it cannot be read as) or about a
// settings file that cannot be read, one line: the usage would not help.
int Refused(const icd::OptionsRead& read) {
  if (read.status == icd::Status::kBadUsage && read.usageHelps) return BadUsage(read.message);
  Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, read.message.c_str());
  return read.status == icd::Status::kBadUsage ? kBadUsage : kFailure;
}

// The arguments after "convert" as options: "--name value", "--name=value",
// or "--name" alone for a switch. Empty, with `why` set, when one cannot be
// read as an option.
std::optional<std::vector<icd::Option>> ArgumentsAsOptions(const std::vector<std::string>& arguments,
                                                           std::string& why) {
  const std::vector<icd::OptionHelp> known = icd::OptionsHelp();
  std::vector<icd::Option> options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kHelp) continue;
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const auto spec = std::find_if(known.begin(), known.end(),
                                   [&](const icd::OptionHelp& option) { return "--" + option.name == name; });
    if (argument.rfind("--", 0) != 0 || spec == known.end()) {
      why = "unknown option '" + argument + "'";
      return std::nullopt;
    }
    icd::Option option{spec->name, ""};
    if (spec->value.empty()) {
      if (equals != std::string::npos) {
        why = name + " takes no value";
        return std::nullopt;
      }
    } else if (equals != std::string::npos) {
      option.value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      option.value = arguments[++i];
    } else {
      why = name + " needs a value";
      return std::nullopt;
    }
    options.push_back(std::move(option));
  }
  return options;
}

// The command line's watcher of a run: the progress line, and a stop when
// SIGINT or SIGTERM arrives.
class CommandLineWatch : public ProgressLine {
 public:
  using ProgressLine::ProgressLine;
  bool StopRequested() override { return StopSignal() != 0; }
};

// Where the report is printed: standard output, unless it is the output, the
// report or the review file itself (then it would be mixed into them);
// standard error in that case, unless that is one of them too; else nowhere.
std::FILE* ReportStream(const icd::Request& r) {
  for (const auto& [stream, file] : {std::pair{StandardStream::kOutput, stdout}, {StandardStream::kError, stderr}})
    if (!StandardStreamIs(stream, r.output.c_str()) && !StandardStreamIs(stream, r.report.c_str()) &&
        (r.review.empty() || !StandardStreamIs(stream, r.review.c_str())))
      return file;
  return nullptr;
}

// The stop request as a person made it: on Windows a console key (Windows
// sends no SIGTERM), elsewhere a signal.
const char* StoppedBy(int signal) {
#ifdef _WIN32
  return signal == SIGINT ? "an interrupt (Ctrl-C)" : "a break (Ctrl-Break)";
#else
  return signal == SIGINT ? "an interrupt (SIGINT)" : "a termination request (SIGTERM)";
#endif
}

int Stopped(const icd::Result& result, const icd::Request& r) {
  const int signal = StopSignal();
  const char* by = StoppedBy(signal);
  const char* review = r.review.empty() ? "" : "; the Review File was left as it was";
  const long long records = static_cast<long long>(result.recordsHandled);
  if (r.purpose == icd::Purpose::kDryRun)
    Print(stderr, "%s: the dry run was stopped by %s after %lld records\n", ICD_PROGRAM_NAME, by, records);
  else if (result.stagesFiles)
    Print(stderr,
                 "%s: the run was stopped by %s after %lld records; the Output File and the Report File were left "
                 "as they were%s (the run did not finish)\n",
                 ICD_PROGRAM_NAME, by, records, review);
  else
    Print(stderr,
                 "%s: the run was stopped by %s; the Output File holds the %lld records written before the stop, "
                 "each whole, and the Report File was left empty%s (the run did not finish)\n",
                 ICD_PROGRAM_NAME, by, records, review);
  return signal != 0 ? 128 + signal : kRunFailed;
}

// The report, then with a review file one line: "412 records listed for review
// in FILE" ("would be listed" after a dry run, which prints on standard output:
// it writes no file that could be mixed into it); then on standard error what
// the run left unconverted, if anything.
int PrintReport(const icd::Request& r, const icd::Result& result) {
  const bool dryRun = r.purpose == icd::Purpose::kDryRun;
  int status = kSuccess;
  if (std::FILE* stream = dryRun ? stdout : ReportStream(r)) {
    bool printed = Write(stream, result.report);
    if (printed && !r.review.empty())
      printed = Print(stream, "%lld record%s %slisted for review in %s\n", static_cast<long long>(result.listed),
                      result.listed == 1 ? "" : "s", dryRun ? "would be " : "", r.review.c_str());
    if (!printed || std::fflush(stream) != 0 || std::ferror(stream)) {
      Print(stderr, "%s: the run completed, but its report could not be printed: %s\n", ICD_PROGRAM_NAME,
                   std::strerror(errno));
      status = kRunFailed;
    }
  }
  for (const std::string& notice : result.notices) Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, notice.c_str());
  return status;
}

void PrintWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) Print(stderr, "%s: warning: %s\n", ICD_PROGRAM_NAME, warning.c_str());
}

int Failed(const icd::Result& result) {
  if (result.callPath.empty())
    Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, result.message.c_str());
  else
    Print(stderr, "%s: %s (call path: %s)\n", ICD_PROGRAM_NAME, result.message.c_str(),
                 icd::OneLineCallPath(result.callPath).c_str());
  return kRunFailed;
}

// A run, or with --dry-run one that writes nothing, after the warnings of a
// preview of its first records.
int RunConversion(const icd::Request& request) {
  ReportBrokenPipesAsWriteErrors();
  InstallStopSignals();
  CommandLineWatch watch(stderr, StandardErrorIsTerminal());
  const icd::Result result = icd::Convert(request, &watch);
  watch.Clear();
  PrintWarnings(result.warnings);
  if (result.status == icd::Status::kStopped) return Stopped(result, request);
  if (result.status != icd::Status::kCompleted) return Failed(result);
  const int status = PrintReport(request, result);
  if (request.purpose == icd::Purpose::kDryRun)
    Print(stderr, "%s: a dry run: no file was created, emptied or replaced\n", ICD_PROGRAM_NAME);
  return status;
}

// The first records as a table on a terminal, else as CSV; then the warnings
// and what keeps the settings from being read, if anything (exit 1).
int PrintPreview(const icd::Request& request) {
  ReportBrokenPipesAsWriteErrors();
  const icd::Result result = icd::Convert(request);
  const std::string text =
      os::IsTerminal(1) ? PreviewForTerminal(result.preview, static_cast<std::size_t>(os::TerminalColumns(1)))
                        : PreviewCsv(result.preview);
  if (!Write(stdout, text) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Print(stderr, "%s: the preview could not be printed: %s\n", ICD_PROGRAM_NAME, std::strerror(errno));
    return kRunFailed;
  }
  PrintWarnings(result.warnings);
  if (result.status == icd::Status::kCompleted) return kSuccess;
  Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, result.message.c_str());
  return kRunFailed;
}

}  // namespace

// One line per option: "  --name VALUE   what it is".
static std::string OptionsHelpText() {
  std::string help;
  for (const icd::OptionHelp& option : icd::OptionsHelp()) {
    char line[256];
    const std::string left = "--" + option.name + (option.value.empty() ? "" : " " + option.value);
    std::snprintf(line, sizeof line, "  %-22s %s\n", left.c_str(), option.help.c_str());
    help += line;
  }
  char line[256];
  std::snprintf(line, sizeof line, "  %-22s %s\n", kHelp, "show this help");
  return help + line;
}

static std::string RecordFormatsHelp() {
  std::string help;
  for (const RecordFormat& format : RecordFormats()) {
    char line[256];
    std::snprintf(line, sizeof line, "  %-22s %s\n", format.name, format.description);
    help += line;
  }
  return help;
}

// The examples of --help as the system's own shell takes them: on Windows
// for cmd (a line continued with ^, names as Windows spells them).
#ifdef _WIN32
constexpr const char* kExamples =
    "  " ICD_PROGRAM_NAME ".exe convert --input IN.txt --output OUT.txt --report REPORT.txt ^\n"
    "      --in-length 60 --out-length 60 --site-col 11 --hist-col 21 --beh-col 25 ^\n"
    "      --icdo3-hist-col 31 --icdo3-beh-col 35 --flags-col 41 --conversion-col 46\n"
    "  " ICD_PROGRAM_NAME ".exe convert --settings sample.cvt --report REPORT.txt --conversion-col 46\n"
    "  " ICD_PROGRAM_NAME ".exe convert --input C:\\data\\registry.xml.gz --output C:\\data\\converted.xml.gz ^\n"
    "      --report C:\\data\\report.txt\n"
    "  " ICD_PROGRAM_NAME ".exe convert --input extract.csv --output converted.csv --report REPORT.txt ^\n"
    "      --site-field Site --hist-field Morphology --beh-field Behavior ^\n"
    "      --icdo3-hist-field \"Morphology O3\" --icdo3-beh-field \"Behavior O3\"\n"
    "(in PowerShell, end a continued line with ` instead of ^)\n";
#else
constexpr const char* kExamples =
    "  " ICD_PROGRAM_NAME " convert --input IN --output OUT --report REPORT \\\n"
    "      --in-length 60 --out-length 60 --site-col 11 --hist-col 21 --beh-col 25 \\\n"
    "      --icdo3-hist-col 31 --icdo3-beh-col 35 --flags-col 41 --conversion-col 46\n"
    "  " ICD_PROGRAM_NAME " convert --settings sample.cvt --report REPORT --conversion-col 46\n"
    "  " ICD_PROGRAM_NAME " convert --input registry.xml.gz --output converted.xml.gz --report REPORT\n"
    "  " ICD_PROGRAM_NAME " convert --input extract.csv --output converted.csv --report REPORT \\\n"
    "      --site-field Site --hist-field Morphology --beh-field Behavior \\\n"
    "      --icdo3-hist-field \"Morphology O3\" --icdo3-beh-field \"Behavior O3\"\n";
#endif

// How a run is stopped, in the system's own terms.
#ifdef _WIN32
constexpr const char* kStopHelp =
    "Ctrl-C or Ctrl-Break stops a run between two records: the output keeps the\n"
    "records converted so far, each whole, the report stays empty, and the exit\n"
    "status is 130 (Ctrl-C) or 149 (Ctrl-Break). A NAACCR XML or delimited-text\n"
    "run that is stopped leaves its output and report as they were.\n";
#else
constexpr const char* kStopHelp =
    "Ctrl-C or SIGTERM stops a run between two records: the output keeps the\n"
    "records converted so far, each whole, the report stays empty, and the exit\n"
    "status is 130 (Ctrl-C) or 143 (SIGTERM). A NAACCR XML or delimited-text run\n"
    "that is stopped leaves its output and report as they were.\n";
#endif

std::string CommandLineUsage() {
  return std::string("Usage:\n") +
         "  " ICD_PROGRAM_NAME "                  open the window\n"
         "  " ICD_PROGRAM_NAME " FILE.cvt         open the window with a conversion settings file\n"
         "  " ICD_PROGRAM_NAME " convert OPTIONS  convert a file without the window\n"
         "  " ICD_PROGRAM_NAME " --help           show this help\n"
         "  " ICD_PROGRAM_NAME " --version        show the version\n"
         "\n"
         "Options of convert (columns are 1-based, lengths in characters):\n" +
         OptionsHelpText() + "\nRecord formats (--format):\n" + RecordFormatsHelp() +
         "\n"
         "Examples:\n" +
         kExamples +
         "\n"
         "With --settings, every value a settings file keeps (the three file names, the\n"
         "columns and the lengths) is taken from the file unless given here; relative\n"
         "file names are used against the current folder, as the window uses them.\n"
         "A file with \"Only If Blank = 1\" (the NAACCR presets) turns --only-if-blank on.\n"
         "--conversion-col is never kept in a settings file.\n"
         "\n"
         "With --review FILE, every converted record whose flags are not 0000 is listed\n"
         "in FILE (CSV: record number, IDs, codes, flags and the reason in words), and\n"
         "a line after the report says how many. Settings files may keep the review\n"
         "file and the ID columns.\n"
         "\n"
         "A NAACCR XML input (plain or gzip) is recognised by its content: each Tumor's\n"
         "primarySite, histologyIcdO2 and behaviorIcdO2 are converted into\n"
         "histologicTypeIcdO3, behaviorCodeIcdO3 and icdO3ConversionFlag, every other byte\n"
         "is kept, and an output named *.gz is written as gzip.\n"
         "\n"
         "Delimited text (comma, semicolon or tab separated) is recognised by a first\n"
         "line of column names. Columns are chosen by those names (any letter case);\n"
         "a name left out takes its NAACCR item name, and a written column the header\n"
         "lacks is appended. Sites are read as C509 or C50.9, histologies as 8140 or\n"
         "8140/3 (which carries the behavior); other forms count as invalid codes.\n"
         "Every other byte is kept; gzip is read and written as for NAACCR XML.\n"
         "\n"
         "--dry-run reads and converts the whole input and prints the report (and how\n"
         "many records --review would list), but creates, empties or replaces no file.\n"
         "--preview N prints the first N records as they are read and converted: the\n"
         "codes, the proposal, the flags and the reason, for fixed-width records the\n"
         "bytes around each code column with the code in [ ]; a table on a terminal,\n"
         "else CSV. It reads no further and writes nothing (--output, --report and\n"
         "--review are refused with it). Both warn on standard error when the input\n"
         "looks like another record format, when most codes read are invalid, when the\n"
         "lines are not one record long, and when a NAACCR record version does not\n"
         "match the record length.\n"
         "\n"
         "convert prints the report and exits 0; a failed run exits 1, bad usage 2.\n" +
         kStopHelp;
}

namespace {

// --help and -h; -? too, and on Windows /?, as Windows programs are asked.
bool AsksForHelp(const std::string& argument) {
#ifdef _WIN32
  if (argument == "/?") return true;
#endif
  return argument == "--help" || argument == "-h" || argument == "-?";
}

}  // namespace

bool IsCommandLineRequest(int argc, char** argv) {
  if (argc < 2) return false;
  const std::string first = argv[1];
  return first == "convert" || first == "--version" || AsksForHelp(first);
}

int RunCommandLine(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return BadUsage("no command given");
  const std::string& command = arguments[0];
  if (AsksForHelp(command)) {
    Write(stdout, CommandLineUsage());
    return kSuccess;
  }
  if (command == "--version") {
    Print(stdout, "%s %s\n", ICD_PROGRAM_NAME, ICD_PROGRAM_VERSION);
    return kSuccess;
  }
  if (command != "convert") return BadUsage("unknown command '" + command + "'");

  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  std::string why;
  const std::optional<std::vector<icd::Option>> options = ArgumentsAsOptions(rest, why);
  if (!options) return BadUsage(why);
  if (std::find(rest.begin(), rest.end(), kHelp) != rest.end()) {
    Write(stdout, CommandLineUsage());
    return kSuccess;
  }
  const icd::OptionsRead read = icd::ReadOptions(*options);
  if (read.status != icd::Status::kCompleted) return Refused(read);
  if (read.request.purpose == icd::Purpose::kPreview) return PrintPreview(read.request);
  return RunConversion(read.request);
}
