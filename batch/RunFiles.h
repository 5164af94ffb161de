// RunFiles: the three files of one run, opened so that a run that cannot be
// sound is refused before any of them is changed.
//
// Open raises ICDException (naming the field, the file and the reason) when
// the input cannot be opened, the output or report cannot be created, the
// output or report is the input file itself, or output and report are the
// same file, whatever the spelling of their paths, or the output or report
// is in use by another run. When it raises, no existing file has been changed
// and any file it created is removed. Only when all checks pass are output and
// report emptied; they stay marked as in use by this run until closed.
//
// InputUnchanged tells, before the input is closed, whether a plain input is
// still the file that was opened under its name, with the size and time of
// change it had when it was opened.
#ifndef ICD_BATCH_RUNFILES_H
#define ICD_BATCH_RUNFILES_H

#include <optional>

#include "platform/text/TextReader.h"
#include "platform/text/TextWriter.h"

// Why a run's output and report cannot be written for its input: the output
// or report is the input file itself, or output and report are one file.
struct FileClash {
  const char* field;   // "Output File" or "Report File"
  const char* name;    // that file's name as given
  const char* reason;  // what follows the name in the message
};

// The first clash among the three files, by identity (whatever the spelling
// of their paths), if any. Files whose identity is not known never clash.
std::optional<FileClash> FindFileClash(const FileIdentity& input, const FileIdentity& output,
                                       const FileIdentity& report, const char* outputName, const char* reportName);
// Raises the ICDException that names the clash.
[[noreturn]] void ThrowFileClash(const FileClash& clash);

// The block sizes of a run's reader and writer. Tests and fuzzing make them
// small so that a small input crosses many block edges; 0 means the default.
// The writer's block always holds at least one output record and its line end.
struct RunBlockSizes {
  std::size_t input = 0;
  std::size_t output = 0;
};
void SetRunBlockSizes(const RunBlockSizes& sizes);
const RunBlockSizes& CurrentRunBlockSizes();

struct RunFiles {
  TextReader input;
  TextWriter output;
  TextWriter report;
  FileIdentity inputAtOpen;

  void Open(const char* inputName, const char* outputName, const char* reportName);
  bool InputUnchanged(const char* inputName) const;
  // Closes whichever files are open; what the output holds is kept.
  void CloseAll();
};

#endif  // ICD_BATCH_RUNFILES_H
