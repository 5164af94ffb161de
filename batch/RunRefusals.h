// RunRefusals: what makes the files of a run unsound, refused before any of
// them is changed. Each raises ICDException of `module` naming the field
// ("Output File", ...) and the file as the user named it.
#ifndef ICD_BATCH_RUNREFUSALS_H
#define ICD_BATCH_RUNREFUSALS_H

#include <cstddef>
#include <string>

#include "platform/text/FileIdentity.h"

// A file the run reads or writes, as the user named it.
struct NamedFile {
  const char* field;  // "Input File", "Output File", ...
  const char* name;
  FileIdentity identity;  // known when the file exists
};

// The file a name leads to now.
NamedFile Named(const char* field, const char* name);

// Refuses a file that exists but cannot be examined (so that whether it is
// another of the run's files cannot be told).
void RefuseUnexamined(const NamedFile& file, const char* module);

// Refuses a written file that cannot be examined, that is the input, or that
// is another written file (by identity, whatever the spelling; two names of
// files that do not exist yet compare as absolute paths). `written` in the
// order output, report, review list (absent ones left out).
void RefuseClashes(const NamedFile& input, const NamedFile* written, std::size_t count, const char* module);

// Refuses a target a run stages that is not a plain file: the rename into its
// place would replace a device, a pipe or a folder.
void RefuseUnstageable(const NamedFile& target, const char* module);

// What a run that writes nothing can tell of a file it would write without
// changing any: a staged target that is not a plain file, a folder, a
// missing folder.
void RefuseUnwritable(const NamedFile& target, bool staged, const char* module);

// Why a file could not be created, for a message: "the folder does not
// exist", or the system's text for the error.
std::string CreateFailure(int number);

#endif  // ICD_BATCH_RUNREFUSALS_H
