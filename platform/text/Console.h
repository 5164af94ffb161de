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

#endif  // ICD_PLATFORM_TEXT_CONSOLE_H
