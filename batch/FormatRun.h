// FormatRun: what one record format supplies to the run skeleton
// (ConversionRun.h) — how to read its input and how to write its records.
// Everything around that (the files a run writes, their refusals and their
// one commit, stop requests, progress, the end checks, the report) is the
// skeleton's, the same for every format.
#ifndef ICD_BATCH_FORMATRUN_H
#define ICD_BATCH_FORMATRUN_H

#include <cstdint>
#include <functional>
#include <string>

#include "batch/RecordRun.h"
#include "batch/RunReport.h"
#include "platform/text/FileIdentity.h"

class TextWriter;

// The input of a run as the skeleton watches it; the format reads it.
class RunInput {
 public:
  virtual ~RunInput() = default;
  // Asked while a read waits on a slow input (a pipe): true ends the wait,
  // and the input ends with Interrupted.
  virtual void SetStopCheck(std::function<bool()> stopRequested) = 0;
  // False (with Error set) when the file cannot be opened for reading.
  virtual bool Open(const char* path) = 0;
  virtual void Close() = 0;
  virtual FileIdentity Identity() const = 0;
  virtual std::uint64_t BytesRead() const = 0;
  virtual std::uint64_t Size() const = 0;  // 0 when not a plain file
  virtual bool Failed() const = 0;         // a read failed: the input did not end, it broke off
  virtual const std::string& Error() const = 0;
  virtual bool Interrupted() const = 0;    // a stop ended a wait for input
};

// Where a format writes its records: the output file itself, opened and
// emptied by the run (records written in place), or the new file the run
// puts in the output's place only when it succeeds.
struct OutputTarget {
  const char* name = "";          // the Output File as the user named it
  TextWriter* inPlace = nullptr;  // the output itself, for a format that writes in place
  int staged = -1;                // else: the new file, open and empty; the run owns and closes it
};

class FormatRun {
 public:
  virtual ~FormatRun() = default;

  // The call-path entry and module that the run's errors carry
  // ("Wrapper()" of "Cwrapper" for fixed-width records).
  virtual const char* Function() const = 0;
  virtual const char* Module() const = 0;
  // True when the output and report are written in place as the records are
  // converted (fixed-width records); false when the run stages them and puts
  // them in place only when it succeeds.
  virtual bool WritesInPlace() const = 0;
  // The block an in-place output must be written with (it holds a whole
  // record with its line end); 0 for the writer's default.
  virtual std::size_t OutputBlockSize() const { return 0; }

  // Refuses options that cannot be used, before any file is opened (raises ICDException).
  virtual void CheckOptions() {}
  // The input, as this format reads it.
  virtual RunInput& Input() = 0;
  // Reads what precedes the first record (a header row), once the run's
  // files have passed their checks and before any of them is changed; may
  // refuse the input (ICDException).
  virtual void ReadPrologue() {}
  // Starts writing the output; raises ICDException when it cannot be written.
  virtual void BeginOutput(const OutputTarget& target) = 0;
  // Converts the next records through `core`: at most `most` of them, or
  // (a format that reads its input a block at a time, NAACCR XML) the
  // records one block completes; false once the input has ended (the run
  // then asks the input why: its end, a failure or a stop). May raise
  // ICDException for an input it cannot read.
  virtual bool ConvertSome(RecordRun& core, std::int64_t most) = 0;
  // After the last record: checks what the end of the input must hold (a
  // document that is closed); raises ICDException.
  virtual void EndInput() {}
  // Writes what is left of the output and sets counts.written; false (with
  // `why` set) when not every byte reached the file.
  virtual bool FinishOutput(RunCounts& counts, std::string& why) = 0;
  // True when the output failed because a stop ended a wait to write it (a
  // pipe whose reader did not read): the run was stopped, not broken.
  virtual bool OutputInterrupted() const { return false; }
};

#endif  // ICD_BATCH_FORMATRUN_H
