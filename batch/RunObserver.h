// RunObserver: an optional watcher of a conversion run (progress, counts, a
// stop); RunStopped: what a run that was stopped raises.
#ifndef ICD_BATCH_RUNOBSERVER_H
#define ICD_BATCH_RUNOBSERVER_H

#include <cstdint>

#include "engine/ICDException.h"
#include "batch/RunReport.h"

// Optional watcher of a run, for a caller that shows progress or the counts.
// A run calls it on its own thread.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // Called now and then with the bytes of the input read so far and the input's
  // size (0 when it is not a plain file).
  virtual void Progress(std::uint64_t bytesRead, std::uint64_t bytesTotal) = 0;
  // Called once the report has been written and the run's files are in place.
  virtual void Finished(const RunCounts& counts) = 0;
  // Asked between records every so often (after every 1024 records of
  // fixed-width records and delimited text, after every block of the input
  // of NAACCR XML), while the run waits on a slow input or output, and once
  // more before the run's files are put in place; true stops the run with
  // RunStopped.
  virtual bool StopRequested() { return false; }
  // Asked once after the last record, before the run writes its report and
  // puts its files in place: false stops the run (RunStopped), and true is
  // final: the run then finishes, and a stop asked for later comes too late
  // (StopRequested should then say no). By default, no stop requested.
  virtual bool FinishAllowed() { return !StopRequested(); }
  // Called just before each of those questions between records: the records
  // read so far, and the input's bytes read and size as Progress gives them.
  virtual void RecordsRead(std::int64_t /*records*/, std::uint64_t /*bytesRead*/, std::uint64_t /*bytesTotal*/) {}
};

// Raised by a run that its observer stopped. A run that writes its output in
// place (fixed-width records) leaves the records handled before the stop in
// the output, each whole, and the report empty (an empty report means the run
// did not finish); every other run leaves its files as they were.
class RunStopped : public ICDException {
 public:
  RunStopped(std::int64_t recordsHandled, const char* module);
  std::int64_t RecordsHandled() const { return recordsHandled_; }

 private:
  std::int64_t recordsHandled_;
};

#endif  // ICD_BATCH_RUNOBSERVER_H
