#include "OsLock.h"

#include <windows.h>

#include "Errors.h"
#include "OsEnv.h"

namespace os {

// LockFileEx locks any open handle, whatever it was opened for.
bool CanLockExclusively(int fd) {
  bool writable = false;
  return CurrentEnv().Writable(fd, writable);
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
