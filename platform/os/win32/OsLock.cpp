#include "OsLock.h"

#include <windows.h>

#include <cstdint>

#include "Errors.h"
#include "Handles.h"

namespace os {

namespace {

constexpr uint64_t kLargestOffset = static_cast<uint64_t>(INT64_MAX);

// The bytes a lock covers. A length of 0 stands for the largest range,
// 2^63 - 1 bytes; a length that would run past the end of the 64-bit range
// is cut there. Lock and unlock compute the same region, as Windows unlocks
// only exactly the region that was locked.
struct Region {
  OVERLAPPED start{};
  DWORD lengthLow = 0;
  DWORD lengthHigh = 0;
};

bool Describe(Region& region, uint64_t offset, uint64_t length) {
  if (offset > kLargestOffset) {
    win32::SetLastErrorAndErrno(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (length == 0) length = kLargestOffset;
  if (length > UINT64_MAX - offset) length = UINT64_MAX - offset;
  region.start.Offset = static_cast<DWORD>(offset);
  region.start.OffsetHigh = static_cast<DWORD>(offset >> 32);
  region.lengthLow = static_cast<DWORD>(length);
  region.lengthHigh = static_cast<DWORD>(length >> 32);
  return true;
}

// The answers of a fail-immediately request refused because another handle
// holds the region.
bool HeldElsewhere(DWORD error) { return error == ERROR_LOCK_VIOLATION || error == ERROR_LOCK_FAILED; }

}  // namespace

LockResult LockRegion(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) {
  win32::OpenHandle open;
  Region region;
  if (!win32::FindHandle(fd, open) || !Describe(region, offset, length)) return LockResult::kFailed;
  DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (::LockFileEx(open.handle, flags, 0, region.lengthLow, region.lengthHigh, &region.start))
    return LockResult::kLocked;
  const DWORD error = ::GetLastError();
  win32::SetLastErrorAndErrno(error);
  return !wait && HeldElsewhere(error) ? LockResult::kBusy : LockResult::kFailed;
}

bool UnlockRegion(int fd, uint64_t offset, uint64_t length) {
  win32::OpenHandle open;
  Region region;
  if (!win32::FindHandle(fd, open) || !Describe(region, offset, length)) return false;
  if (::UnlockFileEx(open.handle, 0, region.lengthLow, region.lengthHigh, &region.start)) return true;
  return win32::FailFromLastError();
}

bool IsOpenForWriting(int fd) {
  win32::OpenHandle open;
  return win32::FindHandle(fd, open) && open.write;
}

bool CanLockExclusively(int fd) {
  win32::OpenHandle open;
  return win32::FindHandle(fd, open);
}

bool OsVersion(std::string& version) {
  // GetVersionEx answers as the program's manifest declares; the kernel's
  // own call tells the version Windows really is.
  using VersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  auto call = ntdll != nullptr ? reinterpret_cast<VersionCall>(
                                     reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
                               : nullptr;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (call == nullptr || call(&info) != 0) {
    win32::SetLastErrorAndErrno(ERROR_NOT_SUPPORTED);
    return false;
  }
  version = "Windows " + std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) +
            " (build " + std::to_string(info.dwBuildNumber) + ")";
  return true;
}

}  // namespace os
