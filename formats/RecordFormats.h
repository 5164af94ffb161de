// RecordFormats: the record formats a conversion runs, one row each, and the
// request every run is made with. The window and the command line both choose
// and start a format through this one table, so the files a run writes, its
// review list's columns, its messages and its counts are the same from both.
//
// A row names the format (the command line's --format value and the settings
// files' "Record Format"), tells how an input of it is recognised, and runs
// it. The first row, fixed-width, is the default. A new format is a new row.
#ifndef ICD_FORMATS_RECORDFORMATS_H
#define ICD_FORMATS_RECORDFORMATS_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "batch/ConversionRun.h"
#include "batch/RunObserver.h"
#include "batch/RunReport.h"
#include "formats/ConversionRequest.h"

// The titles of the two columns that name a record (the review list's, a
// preview's): as the format names its records.
struct RecordIdTitles {
  std::string first, second;
};

// What a completed run gives back.
struct RunOutcome {
  RunCounts counts;
  std::int64_t listed = 0;     // records listed for review
  std::int64_t needed = 0;     // records that need review (more than listed when the list's rows were limited)
  bool reviewWritten = false;  // the review file is in place, whole
};

// What a format saw at the start of an input file.
struct InputLook {
  bool recognised = false;  // the input is recognisably of the format
  std::string whyNot;       // else, when it plainly looks like it: what stops it being read as it
  const char* lookedLike = nullptr;  // what it looked like, when not the format itself ("gzip data")
};

struct RecordFormat {
  const char* name;         // the value of --format
  const char* title;        // as a sentence names it: "fixed-width records"
  const char* description;  // one line for --help
  // How the input file looks to this format: recognisably of it, or (whyNot)
  // plainly meant to be of it but not readable as it; null for a format
  // chosen only by name (or as the default).
  InputLook (*look)(const std::string& input);
  bool Recognises(const std::string& input) const { return look != nullptr && look(input).recognised; }
  // True when output and report are put in place only by a run that succeeds
  // (a failed or stopped run leaves them as they were).
  bool stagesFiles;
  // Refuses settings this format cannot run with (lengths, columns, names),
  // before any file is looked at: raises ICDException.
  void (*check)(const ConversionRequest& request);
  // Runs the conversion, or (purpose) one that writes nothing. Raises
  // ICDException when the run fails, RunStopped when the observer stopped it.
  RunOutcome (*run)(const ConversionRequest& request, const RunPurpose& purpose, RunObserver* observer);
  RecordIdTitles (*idTitles)(const ConversionRequest& request);
};

std::span<const RecordFormat> RecordFormats();
const RecordFormat* FindRecordFormat(std::string_view name);
// The format of that name; else the first that recognises the input; else
// the default.
const RecordFormat& ChooseRecordFormat(std::string_view name, const std::string& input);

// Why an input, with no format named, was not recognised as any format that
// is recognised by its content: the input cannot be opened ("Input File
// \"x\" cannot be opened: No such file or directory."), it is UTF-16 text
// (Utf16Refusal), or it plainly looks like one of them and says why it is not
// read as it. Empty when nothing
// speaks against reading it as the default format.
std::string WhyInputIsNotRecognised(const std::string& input);

// Why an input that starts with a UTF-16 byte order mark (either byte order:
// a spreadsheet's "Unicode text", a UTF-16 XML file) is read as no format:
// one sentence naming UTF-16 and what to save it as. Empty for any other
// input, and for one that is not a plain file.
std::string Utf16Refusal(const std::string& input);

#endif  // ICD_FORMATS_RECORDFORMATS_H
