// BackgroundRun: a conversion run on a worker thread, watched from the
// window's thread.
//
// The constructor starts the job on its own thread and hands it this object
// as the run's observer. The window's thread waits for it in slices
// (WaitFor), reads how far it has come (Records, Percent) and may ask it to
// stop (RequestStop: the run's StopRequested then answers yes, and the run
// ends with RunStopped at its next record boundary or wait for input).
// Finish joins the thread and returns the counts of a completed run, or
// raises what the job raised, unchanged. The destructor asks a job still
// running to stop and joins it, so no thread outlives the object.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "batch/Wrapper.h"

class BackgroundRun : public RunObserver {
 public:
  using Job = std::function<void(RunObserver& observer)>;

  explicit BackgroundRun(Job job);
  ~BackgroundRun() override;
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;

  // Waits up to `time` for the job to end; true once it has.
  bool WaitFor(std::chrono::milliseconds time);
  void RequestStop() { stop_ = true; }
  bool StopWasRequested() const { return stop_; }

  // Records read so far, and the share of the input read (0 to 100; -1 while
  // the input's size is not known, as for a pipe).
  std::int64_t Records() const { return records_; }
  int Percent() const;

  // Joins the job; the counts of the completed run, or the job's exception.
  RunCounts Finish();

  // RunObserver, called on the worker thread.
  void Progress(std::uint64_t bytesRead, std::uint64_t bytesTotal) override;
  void RecordsRead(std::int64_t records, std::uint64_t bytesRead, std::uint64_t bytesTotal) override;
  void Finished(const RunCounts& counts) override { counts_ = counts; }
  bool StopRequested() override { return stop_; }

 private:
  void Work(const Job& job);

  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> records_{0};
  std::atomic<std::uint64_t> bytesRead_{0};
  std::atomic<std::uint64_t> bytesTotal_{0};
  RunCounts counts_;            // written by the job, read after the join
  std::exception_ptr failure_;  // likewise

  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;  // under mutex_

  std::thread worker_;  // last: starts once everything above exists
};
