// The running program's own file, starting another program in its place,
// and process ids: GetModuleFileNameW and a process start on Windows, their
// stand-ins on POSIX. (Not through the Env: nothing here is a file's data.)
//
// Guarantees: OwnProgramPath names the executable this process runs (through
// /proc/self/exe or GetModuleFileNameW, never argv[0], PATH or the
// environment), or is empty with the last error set. ReplaceProcess returns
// only when the program could not be started, with errno set; on success the
// caller observes the new program with the same arguments, standard streams
// and environment: on POSIX it runs in this process (same process id), on
// Windows this process waits for it and ends with its exit code.
#pragma once

#include <cstddef>
#include <string>

namespace os {

std::string OwnProgramPath();

// The first of candidates that is an executable file, or empty.
std::string FirstExecutable(const std::string* candidates, std::size_t count);

void ReplaceProcess(const std::string& program, char** argv);

// This process's id.
long OwnProcessId();

// True when a process with this id is running (also one of another user).
bool ProcessIsRunning(long pid);

}  // namespace os
