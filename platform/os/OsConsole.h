// The process's standard streams as a command-line program needs them.
//
// Guarantees: IsTerminal tells whether a standard stream (0, 1, 2) is an
// interactive terminal or console, where a progress line may be drawn.
// After PrepareConsoleOutput, a write to a pipe whose reader has gone fails
// with an error (EPIPE) instead of ending the process, and UTF-8 text written
// to a Windows console shows as the characters it encodes.
//
// WriteStandard is the one way the program's text reaches standard output
// or standard error (1, 2): on a Windows console the UTF-8 text goes through
// WriteConsoleW as the characters it encodes, whatever the console's code
// page and however the C run time would split its bytes; anywhere else its
// bytes go to the C stream (stdout, stderr; on Windows in text mode, so a
// line feed is stored as CR LF). Text written through the C stream before is
// flushed first, so the order holds. False (errno set) when the text could
// not be written whole.
//
// TerminalColumns is the width, in characters, of the terminal or console a
// standard stream shows on; 0 when it is none or its width is not known.
#pragma once

#include <string_view>

namespace os {

bool IsTerminal(int stream);

bool WriteStandard(int stream, std::string_view text);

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
