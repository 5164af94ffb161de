// ScanCsvRowQuickly: takes the common row of delimited text whole windows of
// 64 bytes at a time. Where a window holds quotes, the bytes inside quotes
// are found for the whole window at once (each byte's parity of the quotes up
// to it), so every separator and line feed outside quotes is a field end and
// the row's fields are the bits of one mask: no field waits for the search
// of the one before.
//
// It takes a row exactly as ScanCsvRowFieldByField (CsvScanner.h) does, or
// declines it (false; the row is then scanned field by field): a quote that
// neither starts a field, nor closes a field that starts with one, nor is
// doubled inside such a field (a quote inside a field that does not start
// with one is data there, which parities cannot tell); a closing quote
// followed by anything but a separator, a line end or its double; a row that
// does not end within the whole windows of the bytes given (the input's last
// bytes, a row cut by the end of a block); a row with more fields than the
// row's slots hold or than mostFields.
#ifndef ICD_FORMATS_CSV_CSVQUICKSCAN_H
#define ICD_FORMATS_CSV_CSVQUICKSCAN_H

#include <cstddef>

#include "formats/csv/CsvRow.h"

// Scans [begin, end) for a row that starts at begin; true with the row set
// when taken, false (the row's contents undefined) when declined.
bool ScanCsvRowQuickly(const char* begin, const char* end, char separator, CsvRow& row, std::size_t mostFields);

#endif  // ICD_FORMATS_CSV_CSVQUICKSCAN_H
