// Wrapper: converts one whole input file of fixed-length ICD-O-2 records into
// an output file and writes the eight-count report, in a single pass, and
// returns 0 when the run completes.
//
// It takes the window's field texts as they stand and runs ConvertFixedWidth
// (FixedWidthRun.h) with them: a run that cannot be sound is refused with
// ICDException before any output or report file is created or emptied (the
// input cannot be opened, the output or report cannot be created or is the
// input, output and report are the same file, the lengths and columns do not
// fit). A failure to read the input to its end or to write the output or
// report never ends in success: the report is finished when it can be, then
// ICDException says how many records were not written. An engine error (a
// record whose ICD-O-3 histology field holds a NUL) leaves the records
// written before it in the output and the report empty. Every ICDException
// that leaves Wrapper carries the call-path entry "Wrapper() of Cwrapper".
#ifndef ICD_FORMATS_FIXEDWIDTH_WRAPPER_H
#define ICD_FORMATS_FIXEDWIDTH_WRAPPER_H

#include "batch/RunObserver.h"
#include "engine/ICDException.h"

int Wrapper(const char* inputFile, const char* outputFile, const char* reportFile, const char* inLength,
            const char* outLength, const char* siteCol, const char* histCol, const char* behCol,
            const char* icd3HistCol, const char* icd3BehCol, bool onlyIfBlank, const char* conversionCol,
            const char* flagsCol, RunObserver* observer = nullptr);

#endif  // ICD_FORMATS_FIXEDWIDTH_WRAPPER_H
