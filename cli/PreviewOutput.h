// PreviewOutput: a preview (formats/Preview.h) as the command line prints it,
// the columns the preview shows in its order, a line per record after a line
// of titles: as a table for a person at a terminal (columns padded to their
// widest cell, counted in characters, and a rule under the titles), or as CSV
// for a program (RFC 4180 fields, UTF-8, a header row, LF line ends).
#ifndef ICD_CLI_PREVIEWOUTPUT_H
#define ICD_CLI_PREVIEWOUTPUT_H

#include <string>

#include "formats/Preview.h"

std::string PreviewTable(const Preview& preview);
std::string PreviewCsv(const Preview& preview);

#endif  // ICD_CLI_PREVIEWOUTPUT_H
