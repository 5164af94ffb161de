#include "BackgroundRun.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

std::atomic<int> stillRunning{0};

}  // namespace

// What the job's thread and the window's thread share; the job's thread
// holds it for as long as it runs, also after the BackgroundRun has gone.
struct BackgroundRun::State : public RunObserver {
  // Running until a stop is asked for or the run is allowed to finish,
  // whichever comes first: the other is then refused.
  enum Phase { kRunning, kStopAsked, kFinishing };
  std::atomic<int> phase{kRunning};
  std::atomic<std::int64_t> records{0};
  std::atomic<std::uint64_t> bytesRead{0};
  std::atomic<std::uint64_t> bytesTotal{0};
  RunCounts counts;            // written by the job, read after it ended
  std::exception_ptr failure;  // likewise

  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;          // under mutex
  Afterwards afterwards;      // under mutex; set when the job was abandoned

  void Progress(std::uint64_t read, std::uint64_t total) override {
    bytesRead = read;
    bytesTotal = total;
  }
  void RecordsRead(std::int64_t count, std::uint64_t read, std::uint64_t total) override {
    records = count;
    Progress(read, total);
  }
  void Finished(const RunCounts& finished) override { counts = finished; }
  bool StopRequested() override { return phase == kStopAsked; }
  bool FinishAllowed() override {
    int running = kRunning;
    return phase.compare_exchange_strong(running, kFinishing) || running == kFinishing;
  }
};

BackgroundRun::BackgroundRun(Job job) : state_(std::make_shared<State>()) {
  worker_ = std::thread([state = state_, job = std::move(job)] {
    try {
      job(*state);
    } catch (...) {
      state->failure = std::current_exception();
    }
    Afterwards afterwards;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      state->done = true;
      afterwards = std::move(state->afterwards);
      state->ended.notify_all();
    }
    if (afterwards) {
      afterwards(state->failure);
      --stillRunning;
    }
  });
}

BackgroundRun::~BackgroundRun() {
  if (!worker_.joinable()) return;
  RequestStop();
  worker_.join();
}

bool BackgroundRun::WaitFor(std::chrono::milliseconds time) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  return state_->ended.wait_for(lock, time, [this] { return state_->done; });
}

bool BackgroundRun::RequestStop() {
  int running = State::kRunning;
  return state_->phase.compare_exchange_strong(running, State::kStopAsked) || running == State::kStopAsked;
}

bool BackgroundRun::StopWasRequested() const { return state_->phase == State::kStopAsked; }

std::int64_t BackgroundRun::Records() const { return state_->records; }

int BackgroundRun::Percent() const {
  const std::uint64_t total = state_->bytesTotal;
  if (total == 0) return -1;
  return static_cast<int>(std::min<std::uint64_t>(state_->bytesRead, total) * 100 / total);
}

RunCounts BackgroundRun::Finish() {
  if (worker_.joinable()) worker_.join();
  if (state_->failure) std::rethrow_exception(state_->failure);
  return state_->counts;
}

void BackgroundRun::Abandon(Afterwards afterwards) {
  if (!afterwards) afterwards = [](std::exception_ptr) {};
  RequestStop();
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (!state_->done) {
      state_->afterwards = std::move(afterwards);
      ++stillRunning;
      worker_.detach();
      return;
    }
  }
  worker_.join();
  if (afterwards) afterwards(state_->failure);
}

int BackgroundRun::StillRunning() { return stillRunning; }
