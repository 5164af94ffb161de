// ConvertNaaccrXml: converts every Tumor of a NAACCR XML file (plain, or gzip
// data recognised by its content) and writes the eight-count report, in which
// a record is a Tumor.
//
// The output holds every byte of the input as it was, except the texts of the
// items the conversion changes and the items it adds (see TumorConverter and
// NaaccrXmlRewriter). It is packed as gzip when its name ends in ".gz". The
// report is written with Windows text-mode line ends, as the fixed-width
// run's report is.
//
// Output and report are written under temporary names beside their targets
// and put in place only when the whole run has succeeded: a run that fails or
// is stopped leaves no partial file and older files exactly as they were. A
// run that cannot be sound is refused before anything is written: an input
// that cannot be opened, an output or report that is the input (whatever the
// spelling) or that are one file, a folder that cannot take the files, a
// flags item name that cannot be used. Every ICDException that leaves it
// carries the call-path entry "ConvertNaaccrXml() of NaaccrXml".
//
// Memory does not grow with the input (see NaaccrXmlRewriter).
#ifndef ICD_FORMATS_NAACCRXML_NAACCRXMLRUN_H
#define ICD_FORMATS_NAACCRXML_NAACCRXMLRUN_H

#include "batch/RecordRun.h"
#include "batch/RunReport.h"
#include "batch/Wrapper.h"
#include "formats/naaccr-xml/TumorConverter.h"

RunCounts ConvertNaaccrXml(const char* inputFile, const char* outputFile, const char* reportFile,
                           const NaaccrXmlOptions& options, ReviewSink* review = nullptr,
                           RunObserver* observer = nullptr);

#endif  // ICD_FORMATS_NAACCRXML_NAACCRXMLRUN_H
