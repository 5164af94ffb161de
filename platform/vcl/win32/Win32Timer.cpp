// The timer on Win32: a thread timer (SetTimer without a window) whose
// WM_TIMER the message loop dispatches to TimerProc, which finds the timer by
// its id.
#include "vcl/win32/Win32Handles.h"

#include <map>

#include "vcl/ExtCtrls.h"

namespace vcl {

struct TTimer::TTimerPeer {
  UINT_PTR id = 0;
};

namespace {

std::map<UINT_PTR, TTimer*>& Timers() {
  static std::map<UINT_PTR, TTimer*> timers;
  return timers;
}

void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  const auto found = Timers().find(id);
  if (found != Timers().end()) found->second->Timer();
}

void Stop(UINT_PTR& id) {
  if (id == 0) return;
  KillTimer(nullptr, id);
  Timers().erase(id);
  id = 0;
}

}  // namespace

TTimer::TTimer(TComponent* Owner) : TComponent(Owner), peer_(std::make_unique<TTimerPeer>()) {}

TTimer::~TTimer() { Stop(peer_->id); }

void TTimer::Apply() {
  Stop(peer_->id);
  if (!enabled_ || interval_ <= 0) return;
  peer_->id = SetTimer(nullptr, 0, UINT(interval_), TimerProc);
  if (peer_->id != 0) Timers()[peer_->id] = this;
}

}  // namespace vcl
