// PreviewOutput: a preview (formats/Preview.h) as the command line prints it,
// the columns the preview shows in its order.
//
// For a person at a terminal, PreviewForTerminal fits the terminal's width: a
// table (a line of titles, a rule, a line per record; columns padded to their
// widest cell, counted in characters) when its lines are narrower than the
// terminal, else a block per record whose lines are narrower too, unless one
// value alone is not:
// the first column's title and value as the block's heading, then the other
// columns as "Title: value" pairs, as many to a line as fit (an empty value
// left out, one of blanks shown as "(blank)"), and an empty line after the
// block. For a program, PreviewCsv: RFC 4180 fields, UTF-8, a header row, LF
// line ends.
#ifndef ICD_CLI_PREVIEWOUTPUT_H
#define ICD_CLI_PREVIEWOUTPUT_H

#include <cstddef>
#include <string>

#include "formats/Preview.h"

// The width taken for a terminal that does not tell its own.
inline constexpr std::size_t kDefaultTerminalWidth = 80;

std::string PreviewTable(const Preview& preview);
std::string PreviewBlocks(const Preview& preview, std::size_t width);
// `width`: the terminal's, in characters; 0 when not known (kDefaultTerminalWidth).
std::string PreviewForTerminal(const Preview& preview, std::size_t width);
std::string PreviewCsv(const Preview& preview);

#endif  // ICD_CLI_PREVIEWOUTPUT_H
