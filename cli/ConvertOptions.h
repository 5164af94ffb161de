// ConvertOptions: the options of `icdconvert convert`, one per field of the
// window, read from the command line.
//
// ParseConvertOptions accepts "--name value" and "--name=value". It fails
// (with a one-line reason) on an unknown option, a missing value, an option
// given twice, a column or length that is not a whole number written in
// digits, an unknown --format, an unusable --flags-item, an unknown
// --separator, an empty column name, and (through
// CheckOptionsForFormat) an option that does not belong to the record format
// or a missing one that the format requires. A preview (--preview N) needs no
// file to write; CheckRunMode refuses what cannot go with a dry run or a
// preview. An optional column left out is
// passed to the run as "0", as the window passes an empty optional field.
// With --settings FILE the required options may be left out: they are taken
// from the settings file afterwards (cli/SettingsOptions.h), and the format
// is checked then.
#ifndef ICD_CLI_CONVERTOPTIONS_H
#define ICD_CLI_CONVERTOPTIONS_H

#include <string>
#include <vector>

#include "formats/RecordFormats.h"

// The run's request (formats/RecordFormats.h) and what only the command line has.
struct ConvertOptions : ConversionRequest {
  std::string settings;  // --settings: a conversion settings file, empty when none
  std::string format;    // --format: a record format's name; empty until chosen
  bool dryRun = false;   // --dry-run: the whole input converted, no file written
  std::string preview;   // --preview N: the first N records shown, no file written; empty when not asked
  bool help = false;
};

struct ConvertOptionsResult {
  bool ok = false;
  std::string error;  // why the command line was refused, when not ok
  ConvertOptions options;
  std::vector<std::string> given;  // the names of the options on the command line
  // The refusal is about the input, not the options: with no --format, the
  // input could not be opened, or plainly looked like a format recognised by
  // its content but could not be read as it (a failed run, not bad usage).
  bool inputRefused = false;
};

ConvertOptionsResult ParseConvertOptions(const std::vector<std::string>& arguments);

// Chooses the record format when --format was left out (formats/RecordFormats.h)
// and stores its name in options.format; then checks that every option given
// belongs to that format and that the format's required values are there.
// Returns the reason for refusing, else the empty text. When the default
// format was taken for want of another and lacks its values, the reason is
// what the input showed, if anything (inputRefused is then set).
std::string CheckOptionsForFormat(ConvertOptionsResult& parsed);

// Refuses --preview with --dry-run (one reads the first records, the other
// all of them) and with a file to write named on the command line (--output,
// --report, --review: a preview writes none; a settings file's names are
// ignored), and a number of records outside 1 to kMaxPreviewRecords. Returns
// the reason, else the empty text.
std::string CheckRunMode(const ConvertOptionsResult& parsed);

// One line per option: "  --name VALUE   what it is".
std::string ConvertOptionsHelp();

#endif  // ICD_CLI_CONVERTOPTIONS_H
