// RefuseUnsoundTargets: the refusals every record format's run makes before it
// writes anything, whatever the spelling of the paths (relative or absolute,
// through links): the output or the report is the input file, or the output
// and the report are the same file. Raises ICDException of module, with the
// texts of the fixed-width run.
#ifndef ICD_FORMATS_CSV_RUNTARGETS_H
#define ICD_FORMATS_CSV_RUNTARGETS_H

void RefuseUnsoundTargets(const char* input, const char* output, const char* report, const char* module);

// True when the two names lead to one file: an existing one (same device and
// file number) or, when neither exists yet, the same absolute path.
bool SameTarget(const char* first, const char* second);

#endif  // ICD_FORMATS_CSV_RUNTARGETS_H
