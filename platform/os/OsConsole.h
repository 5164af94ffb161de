// The process's standard streams as a command-line program needs them.
//
// Guarantees: IsTerminal tells whether a standard stream (0, 1, 2) is an
// interactive terminal or console, where a progress line may be drawn.
// After PrepareConsoleOutput, a write to a pipe whose reader has gone fails
// with an error (EPIPE) instead of ending the process, and UTF-8 text written
// to a Windows console shows as the characters it encodes.
#pragma once

namespace os {

bool IsTerminal(int stream);

void PrepareConsoleOutput();

// Calls `handler` with the signal's number on an interrupt (Ctrl-C) or a
// termination request, instead of ending the process. On POSIX a read waiting
// on a slow input returns with EINTR (it is not restarted).
void OnStopSignals(void (*handler)(int));

}  // namespace os
