// UnwritableFile: a run's refusal of a file it writes (the output, the report
// or the review list) that cannot be created where it is named because this
// user may not write there: the folder or the file is read-only to them
// (permission denied, a read-only file system), as the install folder of a
// program is to a standard user. It is raised before the run changes any
// file and is an ICDException like every refusal, so a front end that knows
// nothing of it reports it as one; a front end can also offer to choose
// another place for the file and run again.
#ifndef ICD_BATCH_UNWRITABLEFILE_H
#define ICD_BATCH_UNWRITABLEFILE_H

#include <string>

#include "engine/ICDException.h"

class UnwritableFile : public ICDException {
 public:
  // The message: "<field> \"<name>\" cannot be created: <reason>."
  UnwritableFile(const char* field, const char* name, const std::string& reason, const char* module);

  const std::string& Field() const { return field_; }  // "Output File", "Report File" or "Review File"
  const std::string& Name() const { return name_; }    // as the run was given it

 private:
  std::string field_;
  std::string name_;
};

// Refuses a file the run could not create, `number` being the errno of the
// failure and `reason` its words: UnwritableFile when the number says this
// user may not write there (and not that another program holds the file),
// else a plain ICDException with the same message.
[[noreturn]] void RefuseToCreate(const char* field, const char* name, int number, const std::string& reason,
                                 const char* module);

#endif  // ICD_BATCH_UNWRITABLEFILE_H
