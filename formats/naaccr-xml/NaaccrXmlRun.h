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
// It runs in the run skeleton (batch/ConversionRun.h): output, report and
// review list are staged and put in place only when the whole run has
// succeeded, a run that fails or is stopped leaves older files exactly as they
// were, and a run that cannot be sound is refused before anything is written
// (besides the skeleton's refusals: a flags item name that cannot be used).
// Every ICDException that leaves it carries the call-path entry
// "ConvertNaaccrXml() of NaaccrXml".
//
// Memory does not grow with the input (see NaaccrXmlRewriter).
#ifndef ICD_FORMATS_NAACCRXML_NAACCRXMLRUN_H
#define ICD_FORMATS_NAACCRXML_NAACCRXMLRUN_H

#include "batch/ConversionRun.h"
#include "formats/naaccr-xml/TumorConverter.h"

// `purpose` may ask for a run that writes nothing (batch/ConversionRun.h).
// Refuses options a run cannot use (an unusable flags item), as the run
// itself does first, before any file is looked at.
void CheckNaaccrXmlOptions(const NaaccrXmlOptions& options);

RunResult ConvertNaaccrXml(const char* inputFile, const char* outputFile, const char* reportFile,
                           const NaaccrXmlOptions& options, const ReviewTarget& review = {},
                           RunObserver* observer = nullptr, const RunPurpose& purpose = {});

#endif  // ICD_FORMATS_NAACCRXML_NAACCRXMLRUN_H
