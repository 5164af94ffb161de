// StopLater: asks a call to stop from another thread after a while, for tests
// of calls that wait on a pipe until a stop ends the wait. Check() is the
// stop check to hand the call; `also` runs at the moment of the stop (to
// raise a signal at the waiting thread, say).
//
// A call that does not end on the stop would hold the test for ever: when the
// test has not said Done() a long while after the stop, `rescue` runs (it
// makes the wait end another way, as by closing the other end of the pipe),
// so that the test fails on its checks instead of hanging.
#ifndef ICD_TESTS_SUPPORT_STOPLATER_H
#define ICD_TESTS_SUPPORT_STOPLATER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

class StopLater {
 public:
  explicit StopLater(std::function<void()> rescue = {}, std::function<void()> also = {},
                     std::chrono::milliseconds after = std::chrono::milliseconds(200))
      : thread_([this, rescue = std::move(rescue), also = std::move(also), after] {
          std::unique_lock<std::mutex> hold(mutex_);
          if (ended_.wait_for(hold, after, [this] { return done_; })) return;
          stop_ = true;
          if (also) also();
          if (!ended_.wait_for(hold, std::chrono::seconds(30), [this] { return done_; }) && rescue) rescue();
        }) {}
  ~StopLater() {
    Done();
    thread_.join();
  }
  StopLater(const StopLater&) = delete;
  StopLater& operator=(const StopLater&) = delete;

  std::function<bool()> Check() {
    return [this] { return stop_.load(); };
  }
  bool Stopped() const { return stop_.load(); }
  // The call under test has returned.
  void Done() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      done_ = true;
    }
    ended_.notify_all();
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

#endif  // ICD_TESTS_SUPPORT_STOPLATER_H
