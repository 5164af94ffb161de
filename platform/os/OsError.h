// Last-error code and its text, the POSIX stand-in for GetLastError and
// FormatMessageA.
//
// Guarantees: the code is errno of the calling thread; the text is never
// empty (a code the system does not know still yields a readable text).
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
