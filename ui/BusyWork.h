// WorkWhileBusy: a step of the window that takes longer than a person should
// wait for a frozen window (reading a long review list, sorting it, saving
// it) runs on a thread of its own, while the window's thread shows the busy
// cursor and keeps the windows painting. What the person types or clicks
// meanwhile waits until the step is done, so no handler runs in between.
#pragma once

#include <functional>

// Returns once `work` has ended; rethrows what it raised.
void WorkWhileBusy(const std::function<void()>& work);
