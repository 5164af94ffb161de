/*
 * Runs the step on a second thread while the calling thread alternates between letting the windows
 * paint and waiting up to 15 ms for the end.
 */
#include "BusyWork.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "HourGlass.h"
#include "vcl/Application.h"

namespace {

// How often the windows are let paint while the step works.
constexpr std::chrono::milliseconds kPaintTime{15};

}  // namespace

void WorkWhileBusy(const std::function<void()>& work) {
  HourGlass busy;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ended.notify_all();
  });
  for (;;) {
    vcl::Application->ProcessMessagesWithoutInput();
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is tested before waiting, so an end signalled while messages were processed is
    // not missed.
    if (ended.wait_for(lock, kPaintTime, [&] { return done; })) break;
  }
  // The worker uses these locals by reference, so it is joined before they go.
  worker.join();
  if (failure) std::rethrow_exception(failure);
}
