#include "cli/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "batch/ICDException.h"
#include "batch/RunReport.h"
#include "batch/Wrapper.h"
#include "cli/ConsoleOutput.h"
#include "cli/ConvertOptions.h"
#include "cli/PreviewOutput.h"
#include "cli/ProgressLine.h"
#include "cli/SettingsOptions.h"
#include "cli/Version.h"
#include "formats/Preview.h"
#include "OsConsole.h"
#include "platform/text/Console.h"
#include "settings/SettingsReader.h"
#include "ZdException.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kRunFailed = 1;
constexpr int kBadUsage = 2;

// The option that keeps records whose ICD-O-3 histology is not blank, as the
// notices and warnings name it.
constexpr const char* kOnlyIfBlankOption = "--only-if-blank";

int BadUsage(const std::string& why) {
  Print(stderr, "%s: %s\n\n%s", ICD_PROGRAM_NAME, why.c_str(), CommandLineUsage().c_str());
  return kBadUsage;
}

// A refusal of the options, or, when it is about the input (which could not
// be opened, or plainly is of a format it cannot be read as), one line as a
// failed run's: the usage would not help.
int Refused(const ConvertOptionsResult& parsed, const std::string& why) {
  if (!parsed.inputRefused) return BadUsage(why);
  Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, why.c_str());
  return kFailure;
}

// The call path on one line: entries joined by ", " instead of CR LF.
std::string OneLine(const char* callPath) {
  std::string line;
  for (const char* p = callPath; *p != '\0'; ++p) {
    if (p[0] == '\r' && p[1] == '\n') {
      line += ", ";
      ++p;
    } else {
      line += *p;
    }
  }
  return line;
}

// Takes the values the command line left out from the --settings file. A file
// that cannot be read ends the command as bad usage, before any file is
// touched. Returns the exit code when the command ends here.
std::optional<int> TakeSettingsFile(ConvertOptionsResult& parsed) {
  cvt::ConversionSettings file;
  try {
    file = cvt::ReadSettings(parsed.options.settings);
  } catch (ZdException& error) {
    Print(stderr, "%s: cannot read the settings file: %s (call path: %s)\n", ICD_PROGRAM_NAME,
          error.GetMessage(), OneLine(error.GetCallPath()).c_str());
    return kBadUsage;
  }
  const std::string missing = TakeSettings(file, parsed);
  if (!missing.empty()) return BadUsage(missing);
  if (const std::string refused = CheckOptionsForFormat(parsed); !refused.empty()) return Refused(parsed, refused);
  return std::nullopt;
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
std::FILE* ReportStream(const ConvertOptions& o) {
  for (const auto& [stream, file] : {std::pair{StandardStream::kOutput, stdout}, {StandardStream::kError, stderr}})
    if (!StandardStreamIs(stream, o.output.c_str()) && !StandardStreamIs(stream, o.report.c_str()) &&
        (o.review.empty() || !StandardStreamIs(stream, o.review.c_str())))
      return file;
  return nullptr;
}

// The ID options are used only for a review file or a preview, and a column
// needs its length.
std::string ReviewOptionsProblem(const ConvertOptionsResult& parsed) {
  const ConvertOptions& o = parsed.options;
  if (o.review.empty() && o.preview.empty()) {
    for (const char* option : {"--id-col", "--id-length", "--id2-col", "--id2-length"})
      if (std::find(parsed.given.begin(), parsed.given.end(), option) != parsed.given.end())
        return std::string(option) + " is used only with --review or --preview";
    return "";
  }
  if (o.idCol != "0" && o.idLength == "0") return "--id-col needs --id-length";
  if (o.id2Col != "0" && o.id2Length == "0") return "--id2-col needs --id2-length";
  return "";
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

int Stopped(const RunStopped& stop, const RecordFormat& format, const ConvertOptions& o) {
  const int signal = StopSignal();
  const char* by = StoppedBy(signal);
  const char* review = o.review.empty() ? "" : "; the Review File was left as it was";
  if (o.dryRun)
    Print(stderr, "%s: the dry run was stopped by %s after %lld records\n", ICD_PROGRAM_NAME, by,
          static_cast<long long>(stop.RecordsHandled()));
  else if (format.stagesFiles)
    Print(stderr,
          "%s: the run was stopped by %s after %lld records; the Output File and the Report File were left "
          "as they were%s (the run did not finish)\n",
          ICD_PROGRAM_NAME, by, static_cast<long long>(stop.RecordsHandled()), review);
  else
    Print(stderr,
          "%s: the run was stopped by %s; the Output File holds the %lld records written before the stop, "
          "each whole, and the Report File was left empty%s (the run did not finish)\n",
          ICD_PROGRAM_NAME, by, static_cast<long long>(stop.RecordsHandled()), review);
  return signal != 0 ? 128 + signal : kRunFailed;
}

// The report, then with a review file one line: "412 records listed for review
// in FILE" ("would be listed" after a dry run, which prints on standard output:
// it writes no file that could be mixed into it); then on standard error what
// the run left unconverted, if anything.
int PrintReport(const ConvertOptions& o, const RunOutcome& outcome) {
  const RunCounts& counts = outcome.counts;
  int status = kSuccess;
  if (std::FILE* stream = o.dryRun ? stdout : ReportStream(o)) {
    bool printed = Write(stream, FormatReport(counts));
    if (printed && !o.review.empty())
      printed = Print(stream, "%lld record%s %slisted for review in %s\n", static_cast<long long>(outcome.listed),
                      outcome.listed == 1 ? "" : "s", o.dryRun ? "would be " : "", o.review.c_str());
    if (!printed || std::fflush(stream) != 0 || std::ferror(stream)) {
      Print(stderr, "%s: the run completed, but its report could not be printed: %s\n", ICD_PROGRAM_NAME,
            std::strerror(errno));
      status = kRunFailed;
    }
  }
  for (const std::string& notice : RunNotices(counts, kOnlyIfBlankOption))
    Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, notice.c_str());
  return status;
}

void PrintWarnings(const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) Print(stderr, "%s: warning: %s\n", ICD_PROGRAM_NAME, warning.c_str());
}

// A run, or with --dry-run one that writes nothing after the warnings of a
// preview of its first records.
int Convert(const ConvertOptions& o) {
  ReportBrokenPipesAsWriteErrors();
  InstallStopSignals();
  CommandLineWatch watch(stderr, StandardErrorIsTerminal());
  const RecordFormat& format = ChooseRecordFormat(o.format, o.input);
  ConversionRequest request = o;
  if (o.dryRun) {
    PrintWarnings(WarningsBeforeRun(request, format, kOnlyIfBlankOption));
    request.purpose.kind = RunKind::kDryRun;
  }
  RunOutcome outcome;
  try {
    outcome = format.run(request, &watch);
  } catch (RunStopped& stop) {
    watch.Clear();
    return Stopped(stop, format, o);
  } catch (ICDException& error) {
    watch.Clear();
    Print(stderr, "%s: %s (call path: %s)\n", ICD_PROGRAM_NAME, error.GetMessage(),
          OneLine(error.GetCallPath()).c_str());
    return kRunFailed;
  }
  const int status = PrintReport(o, outcome);
  if (o.dryRun) Print(stderr, "%s: a dry run: no file was created, emptied or replaced\n", ICD_PROGRAM_NAME);
  return status;
}

// The first records as a table on a terminal, else as CSV; then the warnings
// and what keeps the settings from being read, if anything (exit 1).
int PrintPreview(const ConvertOptions& o) {
  ReportBrokenPipesAsWriteErrors();
  const RecordFormat& format = ChooseRecordFormat(o.format, o.input);
  const Preview preview = PreviewRecords(o, format, std::stoll(o.preview), kOnlyIfBlankOption);
  const std::string text =
      os::IsTerminal(1) ? PreviewForTerminal(preview, static_cast<std::size_t>(os::TerminalColumns(1)))
                        : PreviewCsv(preview);
  if (!Write(stdout, text) || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Print(stderr, "%s: the preview could not be printed: %s\n", ICD_PROGRAM_NAME, std::strerror(errno));
    return kRunFailed;
  }
  PrintWarnings(preview.warnings);
  if (preview.problem.empty()) return kSuccess;
  Print(stderr, "%s: %s\n", ICD_PROGRAM_NAME, preview.problem.c_str());
  return kRunFailed;
}

}  // namespace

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
         ConvertOptionsHelp() + "\nRecord formats (--format):\n" + RecordFormatsHelp() +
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

  ConvertOptionsResult parsed = ParseConvertOptions(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
  if (!parsed.ok) return Refused(parsed, parsed.error);
  if (parsed.options.help) {
    Write(stdout, CommandLineUsage());
    return kSuccess;
  }
  if (!parsed.options.settings.empty())
    if (const std::optional<int> ended = TakeSettingsFile(parsed)) return *ended;
  if (const std::string problem = ReviewOptionsProblem(parsed); !problem.empty()) return BadUsage(problem);
  if (const std::string problem = CheckRunMode(parsed); !problem.empty()) return BadUsage(problem);
  if (!parsed.options.preview.empty()) return PrintPreview(parsed.options);
  return Convert(parsed.options);
}
