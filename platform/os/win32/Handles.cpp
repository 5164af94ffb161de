/*
 * Maps descriptors to Win32 handles: numbers from 3 up index one mutex-guarded table (descriptor 5
 * is slot 2), while 0 to 2 are asked of the system at each lookup. A slot holding
 * INVALID_HANDLE_VALUE is free, and adding reuses the first such slot before the table grows.
 * Lookups copy the entry out under the lock, because a later addition may move the table's
 * storage.
 */
#include "Handles.h"

#include <cerrno>
#include <mutex>
#include <vector>

namespace os::win32 {

namespace {

constexpr int kFirstOwn = 3;

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<OpenHandle>& Table() {
  static std::vector<OpenHandle> table;
  return table;
}

bool StandardHandle(int fd, OpenHandle& open) {
  static const DWORD kStreams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  HANDLE handle = ::GetStdHandle(kStreams[fd]);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  open = OpenHandle{handle, fd != 0, false};
  return true;
}

// The table's entry of one of the program's own open descriptors, or null
// (errno EBADF, last error ERROR_INVALID_HANDLE) for any other number. The
// caller holds the table's mutex.
OpenHandle* OwnSlot(int fd) {
  std::vector<OpenHandle>& table = Table();
  const std::size_t slot = static_cast<std::size_t>(fd - kFirstOwn);
  if (fd < kFirstOwn || slot >= table.size() || table[slot].handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    ::SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &table[slot];
}

}  // namespace

int AddHandle(const OpenHandle& open) {
  std::lock_guard<std::mutex> hold(TableMutex());
  std::vector<OpenHandle>& table = Table();
  for (std::size_t slot = 0; slot < table.size(); ++slot) {
    if (table[slot].handle == INVALID_HANDLE_VALUE) {
      table[slot] = open;
      return static_cast<int>(slot) + kFirstOwn;
    }
  }
  table.push_back(open);
  return static_cast<int>(table.size() - 1) + kFirstOwn;
}

bool FindHandle(int fd, OpenHandle& open) {
  // A standard stream without a handle falls through to OwnSlot, which refuses numbers below 3 and
  // sets EBADF.
  if (fd >= 0 && fd < kFirstOwn && StandardHandle(fd, open)) return true;
  std::lock_guard<std::mutex> hold(TableMutex());
  const OpenHandle* slot = OwnSlot(fd);
  if (slot == nullptr) return false;
  open = *slot;
  return true;
}

bool TakeHandle(int fd, OpenHandle& open) {
  std::lock_guard<std::mutex> hold(TableMutex());
  OpenHandle* slot = OwnSlot(fd);
  if (slot == nullptr) return false;
  // Copied before the reset, which frees the number for the next AddHandle; the caller needs the
  // handle to close it.
  open = *slot;
  *slot = OpenHandle{};
  return true;
}

}  // namespace os::win32
