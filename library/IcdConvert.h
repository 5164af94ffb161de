// icdconvert: the one entry below every front end (the command line, the
// window, the Python module, the R package, the browser page). A front end
// turns what its user asked into a Request, hands it to Convert with an
// observer, and shows what comes back; every check, message, warning and
// notice is made here, the same for all of them. Nothing here prints.
//
//   icd::Request request;                      // or icd::ReadOptions(...)
//   request.input = "in.xml"; request.output = "out.xml"; request.report = "report.txt";
//   icd::Result result = icd::Convert(request, &observer);
//   if (result.status != icd::Status::kCompleted) show(result.message);
//
// One record's codes, without a file: icd::RecordConverter.
#ifndef ICD_LIBRARY_ICDCONVERT_H
#define ICD_LIBRARY_ICDCONVERT_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/RunObserver.h"           // RunObserver: progress and a stop, on the run's thread
#include "batch/RunReport.h"             // RunCounts: the report's eight counts and what is told after it
#include "formats/ConversionRequest.h"   // ConversionRequest: a run's settings, as texts
#include "formats/Preview.h"             // Preview: the first records as a run reads them, and the warnings

namespace icd {

// What a request is made for.
enum class Purpose {
  kRun,      // converts the input, writes the output, the report and the review list
  kDryRun,   // converts the whole input and counts, but creates, empties or replaces no file
  kPreview,  // reads the first records only and shows each; writes nothing
};

// A conversion as a front end asks for it: the run's settings as texts (the
// window's fields, the command line's options), the record format, and what
// the request is made for.
struct Request : ConversionRequest {
  // A record format's name ("fixed-width", "naaccr-xml", "csv"); empty: the
  // one the input is recognisably of, else fixed-width records.
  std::string format;
  Purpose purpose = Purpose::kRun;
  // A preview: how many records it shows (1 to kMaxPreviewRecords).
  std::int64_t previewRecords = 20;
  // How this front end names the setting that keeps a record's ICD-O-3 codes
  // ("--only-if-blank"), for the warnings and notices that suggest it.
  std::string keepCodesSetting = "--only-if-blank";
};

enum class Status {
  kCompleted,  // the run, dry run or preview completed
  kBadUsage,   // the options cannot be taken as given (ReadOptions); nothing was read or written
  kRefused,    // the input is not one that can be read as asked (it cannot be opened, or is plainly of
               // another record format); nothing was written
  kFailed,     // the run failed; every file is as the run's failure leaves it (see the README)
  kStopped,    // the observer stopped the run
};

// What a failure is about, for a front end that tells them apart (Python
// raises ValueError for the settings and OSError for the files).
enum class Failure {
  kNone,
  kSettings,  // the settings cannot be run (a bad option, a column outside the record): no file looked at
  kFiles,     // the run's files: one cannot be opened, created, written, or changed while it was read;
              // or the input cannot be read as its format
};

struct Result {
  Status status = Status::kCompleted;
  Failure failure = Failure::kNone;
  // Why the request did not complete, one sentence; empty when it did.
  std::string message;
  // A run refused because this user may not write where one of its files is
  // named (permission denied, a read-only file system), before any file was
  // written: the field ("Output File", "Report File", "Review File") and the
  // name as given, for a front end that offers another place; else empty.
  std::string unwritableField, unwritableName;
  // The call path of a failed run (entries innermost first, joined by CR LF;
  // OneLineCallPath joins them by ", ") and the module that raised it.
  std::string callPath;
  std::string module;
  // The record format the request was read as (its name), once chosen.
  std::string format;
  // The format puts its output and report in place only when a run
  // succeeds: a run that did not complete left them as they were.
  bool stagesFiles = false;

  RunCounts counts;             // of a completed run or dry run
  std::string report;           // the report's text, LF line ends; empty unless a run or dry run completed
  std::int64_t listed = 0;      // records listed for review (a dry run: that would be listed)
  std::int64_t needed = 0;      // records that need review (more than listed when its rows were limited)
  bool reviewWritten = false;   // the review file is in place, whole
  std::int64_t recordsHandled = 0;  // of a stopped run: the records handled before the stop

  // Before a dry run or a preview: what the first records suggest is wrong.
  std::vector<std::string> warnings;
  // After a completed run or dry run: what it left unconverted, one notice a
  // line (no capital, no full stop).
  std::vector<std::string> notices;
  // A preview's rows (also when the settings could not be read to the end:
  // the rows read before; `message` then says why).
  Preview preview;
};

// Makes every check before a run (the format recognised or the one named,
// the input that can be opened, the settings the format can run with), then
// the run, dry run or preview. Never throws for a failed run: the result
// says what happened. The observer, when given, is called on this thread.
Result Convert(const Request& request, RunObserver* observer = nullptr);

// A call path's entries on one line, joined by ", ".
std::string OneLineCallPath(const std::string& callPath);

// ---- options: the request as texts by name --------------------------------

// An option as a text front end names it, without its prefix: "input",
// "in-length", "only-if-blank" (a switch: given is on; its value is empty).
struct Option {
  std::string name;
  std::string value;
};

// How a front end spells the options in its messages: the command line
// "--in-length" (prefix "--", joiner '-'), Python and R "in_length" (prefix
// "", joiner '_'). ReadOptions takes the names without the prefix, the words
// joined by the joiner.
struct OptionSpelling {
  std::string prefix = "--";
  char joiner = '-';
  std::string switchOn;             // after a switch turned on: "=True" in Python, " = TRUE" in R
  std::string valueStart = " ";     // between a name and its value: "='" in Python, " = \"" in R
  std::string valueEnd;             // after the value: "'" in Python, "\"" in R
};

// An option's name (canonical: "in-length") as the front end spells it; a
// switch turned on; an option with a value.
std::string SpellOption(const char* name, const OptionSpelling& spelling);
std::string SpellSwitch(const char* name, const OptionSpelling& spelling);
std::string SpellValue(const char* name, const std::string& value, const OptionSpelling& spelling);

struct OptionsRead {
  Status status = Status::kCompleted;  // kBadUsage, or kRefused for an input that could not be looked at
  std::string message;                 // why not, when not completed
  bool usageHelps = true;              // bad usage that the usage explains (not a settings file unread)
  Request request;
};

// Reads options into a request as the command line takes them: a value
// written as each option needs (digits for a number, a known format, ...),
// no option twice, only options of the record format (named, or recognised
// from the input), every one the format requires; "settings" names a
// conversion settings file whose values fill those left out; "dry-run" and
// "preview" set the purpose.
OptionsRead ReadOptions(std::span<const Option> options, const OptionSpelling& spelling = {});

// ReadOptions, then Convert.
Result ConvertOptions(std::span<const Option> options, RunObserver* observer = nullptr,
                      const OptionSpelling& spelling = {});

// The options, in the order of the command line's help.
struct OptionHelp {
  std::string name;     // "in-length"
  std::string value;    // what its value is ("FILE", "N", ...); empty for a switch
  std::string help;     // one line
  std::string formats;  // the record formats it belongs to, divided by blanks; empty: every format
};
std::vector<OptionHelp> OptionsHelp();

// ---- one record ------------------------------------------------------------

// How a record went: recoded (the answer holds the engine's codes), kept as
// it was because its ICD-O-3 histology was not blank and only blank ones are
// recoded, or kept because it holds no ICD-O-2 code.
enum class Handling { kRecoded, kKeptIcdO3, kNoIcdO2 };

struct CodesAnswer {
  Handling handling = Handling::kRecoded;
  char histology[5] = "";  // ICD-O-3 histology (4 characters) of a recoded record; else empty
  char behavior[2] = "";   // ICD-O-3 behavior (1 character) of a recoded record; else empty
  char flags[5] = "";      // the four conversion flags of a recoded record; else empty
};

// Converts one record's codes at a time, as a run of delimited text reads and
// converts them: a site as "C509" or "C50.9", a histology as "8140" or
// "8140/3" (which carries the behavior), blanks around a value ignored; a
// record whose histology and behavior both hold no code (empty, blank, or a
// missing-value marker such as "NA") is not an ICD-O-2 record and is kept.
// Keeps a memory of answers: one converter per thread.
class RecordConverter {
 public:
  RecordConverter();
  ~RecordConverter();
  RecordConverter(const RecordConverter&) = delete;
  RecordConverter& operator=(const RecordConverter&) = delete;

  // With onlyIfBlank, a record whose ICD-O-3 histology (`icdO3Histology`) is
  // not blank is kept.
  CodesAnswer Convert(std::string_view site, std::string_view histology, std::string_view behavior,
                      std::string_view icdO3Histology = {}, bool onlyIfBlank = false);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// True for a record recoded to a histology other than 9999: the records a
// run marks as converted (the converted mark "1"; others keep their mark).
bool MarkedConverted(const CodesAnswer& answer);

// ---- the columns of a table in memory (a data frame) -----------------------

// The parts of a record a table's columns hold, named as a run of delimited
// text names them (empty: not given). A part not given takes its NAACCR item
// name where it has one: primarySite, histologyIcdO2, behaviorIcdO2,
// histologicTypeIcdO3, behaviorCodeIcdO3, icdO3ConversionFlag.
struct TableColumnNames {
  std::string site, histology, behavior;
  std::string icdO3Histology, icdO3Behavior, flags, conversion;
};

// Where each part is among a table's columns: a 0-based column of its names,
// a column at or past their count that is to be appended (its name in
// `appended`, in column order), or kNone (no behavior column: the histology
// carries it; no flags or converted-mark column).
struct TableColumns {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t site = kNone, histology = kNone, behavior = kNone;
  std::size_t icdO3Histology = kNone, icdO3Behavior = kNone, flags = kNone, conversion = kNone;
  std::vector<std::string> appended;
  // Why the names cannot be used as asked, one sentence; empty when they can.
  std::string problem;

  // The ICD-O-3 histology and behavior go to one column, together ("8140/3").
  bool Combined() const { return icdO3Histology == icdO3Behavior; }
};

// Chooses the columns of a table by its column names as a run of delimited
// text chooses them by its header row, with the same rules and refusals;
// `conversionMark` false leaves the converted mark out even when named.
TableColumns PlanTableColumns(const std::vector<std::string>& names, const TableColumnNames& given,
                              bool conversionMark = true);

}  // namespace icd

#endif  // ICD_LIBRARY_ICDCONVERT_H
