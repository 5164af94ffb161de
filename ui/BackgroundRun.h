// BackgroundRun: a conversion run (or another slow job, such as reading a
// settings file that another program holds locked) on a worker thread,
// watched from the window's thread.
//
// The constructor starts the job on its own thread and hands it this run's
// observer. The window's thread waits for it in slices (WaitFor), reads how
// far it has come (Records, Percent) and may ask it to stop (RequestStop: the
// run's StopRequested then answers yes, and the run ends with RunStopped at
// its next record boundary or wait for input). Once the run has been allowed
// to finish (RunObserver::FinishAllowed, after its last record) a stop comes
// too late: RequestStop then answers no and the run completes. Finish joins the thread and
// returns the counts of a completed run, or raises what the job raised,
// unchanged. The destructor asks a job still running to stop and joins it, so
// no thread outlives the object, unless the job was left to end on its own.
//
// Abandon leaves a job that does not answer (a read that waits on a pipe
// nobody writes to) to end on its own thread: the object may go at once, and
// `afterwards` runs on that thread when the job ends, with what it raised (or
// null when it completed). Everything such a job uses must be its own (its
// closure, by value): nothing of the caller's stays alive for it. StillRunning
// counts the jobs left so that have not ended yet: the window starts no run
// beside one, and the program does not wait for them at its end.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "batch/RunObserver.h"

class BackgroundRun {
 public:
  using Job = std::function<void(RunObserver& observer)>;
  using Afterwards = std::function<void(std::exception_ptr failure)>;

  explicit BackgroundRun(Job job);
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // Waits up to `time` for the job to end; true once it has.
  bool WaitFor(std::chrono::milliseconds time);
  // False when the run was allowed to finish already: it completes.
  bool RequestStop();
  // True when a stop was asked for in time: the run stops (or fails).
  bool StopWasRequested() const;

  // Records read so far, and the share of the input read (0 to 100; -1 while
  // the input's size is not known, as for a pipe).
  std::int64_t Records() const;
  int Percent() const;

  // Joins the job; the counts of the completed run, or the job's exception.
  RunCounts Finish();

  // Leaves the job to end on its own thread (see above). When it has ended
  // already, `afterwards` runs here and now.
  void Abandon(Afterwards afterwards);

  // The jobs left to end on their own that are still running.
  static int StillRunning();

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::thread worker_;
};
