// Last-error code and its text: GetLastError and FormatMessageW on Windows,
// errno and strerror on POSIX.
//
// Guarantees: the code is the calling thread's last system error, the one the
// failing os:: call left; the text is the system's own for that code, in
// UTF-8, without a trailing line end, and never empty (a code the system does
// not know still yields a readable text). The descriptor calls of OsFile.h
// and OsLock.h also leave errno set on every OS (on Windows translated from
// the Win32 error), for callers that sort failures by their errno kind.
#pragma once

#include <string>

namespace os {

// The calling thread's last system error code.
int LastErrorCode();

// Sets the calling thread's last system error code.
void SetLastErrorCode(int code);

// The system's text for an error code, without a trailing line end.
std::string ErrorText(int code);

}  // namespace os
