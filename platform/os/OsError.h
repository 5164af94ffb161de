// Last-error code and its text: GetLastError and FormatMessageW on Windows,
// errno and strerror on POSIX.
//
// Guarantees: the code is the calling thread's last system error, the one the
// failing os:: call left; the text is the system's own for that code, in
// UTF-8, without a trailing line end, and never empty (a code the system does
// not know still yields a readable text). The descriptor calls of OsFile.h
// and OsLock.h also leave errno set on every OS (on Windows translated from
// the Win32 error), for callers that sort failures by their errno kind;
// ErrnoText words such an errno for a message about a file, naming a file
// that another program holds open (Windows) as such.
#pragma once

#include <string>

namespace os {

// The calling thread's last system error code.
int LastErrorCode();

// Sets the calling thread's last system error code.
void SetLastErrorCode(int code);

// The system's text for an error code, without a trailing line end.
std::string ErrorText(int code);

// True when errno `number`, left on this thread by a failing os:: call,
// came from a file that another program holds open (on Windows a sharing or
// lock violation behind EACCES); never on POSIX, where an open file refuses
// no one.
bool FileInUse(int number);

// The reason to give in a message about a file for an errno number that a
// failing os:: call left: "the file is in use by another program" when
// FileInUse (so the user looks for the program that holds it, not at
// permissions), otherwise the system's text.
std::string ErrnoText(int number);

}  // namespace os
