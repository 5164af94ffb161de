#include "OsWriteBack.h"

namespace os {

// Windows has no call that starts writing a range without waiting for it
// (FlushFileBuffers writes the whole file and waits): the cache manager's
// own lazy writer and the final sync do the writing.
bool StartWriteBack(int, int64_t, int64_t) { return true; }
bool FinishWriteBack(int, int64_t, int64_t) { return true; }

}  // namespace os
