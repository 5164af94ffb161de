// The process's standard streams as a command-line program needs them.
//
// Guarantees: IsTerminal tells whether a standard stream (0, 1, 2) is an
// interactive terminal or console, where a progress line may be drawn.
// After PrepareConsoleOutput, a write to a pipe whose reader has gone fails
// with an error (EPIPE) instead of ending the process, and UTF-8 text written
// to a Windows console shows as the characters it encodes.
//
// TerminalColumns is the width, in characters, of the terminal or console a
// standard stream shows on; 0 when it is none or its width is not known.
#pragma once

namespace os {

bool IsTerminal(int stream);

int TerminalColumns(int stream);

void PrepareConsoleOutput();

// Calls `handler` with the signal's number on an interrupt (Ctrl-C) or a
// termination request, instead of ending the process. On POSIX a read waiting
// on a slow input returns with EINTR (it is not restarted).
void OnStopSignals(void (*handler)(int));

// Lets go of a console that this process alone is attached to, one that
// Windows opened for it (Explorer starting the console program by a
// double-click), so that its empty window closes; the standard streams then
// lead nowhere. A console shared with the shell that started the process
// stays, and so does a terminal on POSIX (where nothing opens one for a
// program).
void LeaveOwnConsole();

}  // namespace os
