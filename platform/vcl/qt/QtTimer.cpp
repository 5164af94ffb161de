// The timer on Qt: a QTimer whose timeout runs the timer's handler.
#include <QTimer>

#include "vcl/ExtCtrls.h"

namespace vcl {

struct TTimer::TTimerPeer {
  QTimer timer;
};

TTimer::TTimer(TComponent* Owner) : TComponent(Owner), peer_(std::make_unique<TTimerPeer>()) {
  QObject::connect(&peer_->timer, &QTimer::timeout, [this] { Timer(); });
}

TTimer::~TTimer() = default;

void TTimer::Apply() {
  peer_->timer.stop();
  if (enabled_ && interval_ > 0) peer_->timer.start(interval_);
}

}  // namespace vcl
