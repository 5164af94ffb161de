// The parts of the timer that are the same on every backend.
#include "ExtCtrls.h"

#include "Application.h"

namespace vcl {

void TTimer::SetEnabled(const bool& enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Apply();
}

void TTimer::SetInterval(const int& milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Apply();
}

void TTimer::Timer() {
  Dispatch(this, [this] {
    if (OnTimer) OnTimer(this);
  });
}

}  // namespace vcl
