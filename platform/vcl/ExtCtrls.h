// A timer: OnTimer runs on the window's thread every Interval milliseconds
// while the timer is enabled, as the message loop turns (Application->Run,
// ProcessMessages and ProcessMessagesWithoutInput all let it run). It has no
// window. Unlike the VCL's, a new timer starts disabled. The handler runs
// through Dispatch, so an exception in it never reaches the window system.
#pragma once

#include <memory>

#include "Classes.h"
#include "Property.h"

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* Owner);
  ~TTimer() override;

  bool GetEnabled() const { return enabled_; }
  void SetEnabled(const bool& enabled);
  TProperty<TTimer, bool, &TTimer::GetEnabled, &TTimer::SetEnabled> Enabled{this};

  int GetInterval() const { return interval_; }
  void SetInterval(const int& milliseconds);
  TProperty<TTimer, int, &TTimer::GetInterval, &TTimer::SetInterval> Interval{this};

  TNotifyEvent OnTimer;

  // Runs OnTimer as the timer's tick does.
  void Timer();

  // A backend's own state of the timer.
  struct TTimerPeer;

 private:
  // Starts or stops the backend's timer to match enabled_ and interval_.
  void Apply();

  std::unique_ptr<TTimerPeer> peer_;
  bool enabled_ = false;
  int interval_ = 1000;
};

}  // namespace vcl
