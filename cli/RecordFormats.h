// RecordFormats: the record formats `icdconvert convert` runs, one row each:
// its --format name, how an input of that format is recognised when --format
// is left out, and its run. The first row, fixed-width, is the default. A new
// format is a new row (and, in ConvertOptions, the options that belong to it).
#ifndef ICD_CLI_RECORDFORMATS_H
#define ICD_CLI_RECORDFORMATS_H

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "batch/Wrapper.h"
#include "cli/ConvertOptions.h"

struct RecordFormat {
  const char* name;         // the value of --format
  const char* description;  // one line for --help
  // True when the input file is recognisably of this format; null for a
  // format chosen only by --format (or as the default).
  bool (*recognises)(const std::string& input);
  // True when output and report are put in place only by a run that succeeds
  // (a failed or stopped run leaves them as they were).
  bool stagesFiles;
  // Runs the conversion, with the review file when options.review names one;
  // returns the number of records listed for review. Raises ICDException
  // when the run fails.
  std::int64_t (*run)(const ConvertOptions& options, RunObserver* observer);
};

std::span<const RecordFormat> RecordFormats();
const RecordFormat* FindRecordFormat(std::string_view name);
// The format named by --format; else the first that recognises the input;
// else the default.
const RecordFormat& ChooseRecordFormat(const ConvertOptions& options);

#endif  // ICD_CLI_RECORDFORMATS_H
