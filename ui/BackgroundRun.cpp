#include "BackgroundRun.h"

#include <algorithm>

BackgroundRun::BackgroundRun(Job job) : worker_([this, job = std::move(job)] { Work(job); }) {}

BackgroundRun::~BackgroundRun() {
  if (!worker_.joinable()) return;
  RequestStop();
  worker_.join();
}

void BackgroundRun::Work(const Job& job) {
  try {
    job(*this);
  } catch (...) {
    failure_ = std::current_exception();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  done_ = true;
  ended_.notify_all();
}

bool BackgroundRun::WaitFor(std::chrono::milliseconds time) {
  std::unique_lock<std::mutex> lock(mutex_);
  return ended_.wait_for(lock, time, [this] { return done_; });
}

int BackgroundRun::Percent() const {
  const std::uint64_t total = bytesTotal_;
  if (total == 0) return -1;
  return static_cast<int>(std::min<std::uint64_t>(bytesRead_, total) * 100 / total);
}

RunCounts BackgroundRun::Finish() {
  if (worker_.joinable()) worker_.join();
  if (failure_) std::rethrow_exception(failure_);
  return counts_;
}

void BackgroundRun::Progress(std::uint64_t bytesRead, std::uint64_t bytesTotal) {
  bytesRead_ = bytesRead;
  bytesTotal_ = bytesTotal;
}

void BackgroundRun::RecordsRead(std::int64_t records, std::uint64_t bytesRead, std::uint64_t bytesTotal) {
  records_ = records;
  Progress(bytesRead, bytesTotal);
}
