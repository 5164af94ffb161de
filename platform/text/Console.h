// Console: the few facts about the process's standard streams that a
// command-line front end needs.
#ifndef ICD_PLATFORM_TEXT_CONSOLE_H
#define ICD_PLATFORM_TEXT_CONSOLE_H

// True when standard error is a terminal (so a progress line can be drawn).
bool StandardErrorIsTerminal();

// Makes a write to a pipe whose reader has gone fail with an error the
// caller can report, instead of ending the process silently; on Windows the
// console also shows the UTF-8 text the program writes as its characters.
void ReportBrokenPipesAsWriteErrors();

// The standard streams, for the questions below.
enum class StandardStream { kOutput = 1, kError = 2 };

// True when the standard stream leads to the file that `path` names (the same
// file, or the same pipe or device): writing to both would mix them.
bool StandardStreamIs(StandardStream stream, const char* path);

// Makes an interrupt (Ctrl-C) or a termination request only record the
// signal, so that a run can stop at a record boundary: StopSignal then
// returns its number. A read or write waiting on a slow input, a pipe or a
// FIFO (its open too) returns at once when the signal arrives, and is not
// made again: readers and writers without a stop check of their own stop
// on a recorded signal. The same signal a second time ends the process as
// it would by default.
void InstallStopSignals();
// The number of the stop signal received since InstallStopSignals, or 0.
int StopSignal();
// Whether StopSignal is not 0: the stop check of a reader or writer that was
// given none of its own.
bool StopSignalReceived();

#endif  // ICD_PLATFORM_TEXT_CONSOLE_H
