// RunGuarded: the last resort of a program's entry. Whatever escapes the
// program (an exception nothing else caught: the tool's own, the library's,
// the standard library's, or one of no known kind) ends as one line on
// standard error, "icdconvert: " and what is known of it, and the exit status
// 1 — never as a crash.
#ifndef ICD_CLI_LASTRESORT_H
#define ICD_CLI_LASTRESORT_H

#include <functional>

int RunGuarded(const std::function<int()>& program);

#endif  // ICD_CLI_LASTRESORT_H
