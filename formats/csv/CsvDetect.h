// LooksLikeCsvHeader: whether a file starts with a header row of column names
// in delimited text, so that the command line can choose the format by
// itself. Only a plain first line of names passes: at least two names divided
// by the separator its header shows (DetectSeparator), each of 1 to 64
// characters, holding a letter, without control characters or runs of
// blanks; empty cells may stand between them (R titles its row names ""). A fixed-width record (long, with runs of blanks and digits) does
// not pass, even when it holds a comma; an unreadable file does not either.
// Only a plain file is looked into (gzip data is unpacked): a pipe or a
// device is never opened, so the run still gets every byte of it.
#ifndef ICD_FORMATS_CSV_CSVDETECT_H
#define ICD_FORMATS_CSV_CSVDETECT_H

#include <string>
#include <string_view>

bool LooksLikeCsvHeader(const char* path);

// The same test on the first bytes of a file (after any byte-order mark).
bool StartsWithCsvHeader(std::string_view start);

// The same look, saying why a first line that is plainly divided into cells
// is not a header row: whyNot is empty for a header and for a file whose
// first line shows no separator, else what was seen ("its first line has 5
// cells divided by ',', but cell 3 ("8140") is not a column name: it holds
// no letter").
struct CsvLook {
  bool isCsv = false;
  std::string whyNot;
};
CsvLook LookAtCsvStart(std::string_view start);
CsvLook LookAtCsvHeader(const char* path);

#endif  // ICD_FORMATS_CSV_CSVDETECT_H
