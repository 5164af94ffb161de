// The running program's own file and starting another program in its place,
// the POSIX stand-in for GetModuleFileNameA and a process start.
//
// Guarantees: OwnProgramPath names the executable this process runs (through
// /proc/self/exe, never argv[0], PATH or the environment), or is empty with
// errno set. ReplaceProcess returns only when the program could not be
// started, with errno set; on success the process runs the new program with
// the same process id, standard streams and environment.
#pragma once

#include <cstddef>
#include <string>

namespace os {

std::string OwnProgramPath();

// The first of candidates that is an executable file, or empty.
std::string FirstExecutable(const std::string* candidates, std::size_t count);

void ReplaceProcess(const std::string& program, char** argv);

// True when a process with this id is running (also one of another user).
bool ProcessIsRunning(long pid);

}  // namespace os
