/*
 * Builds the refusal of a file that cannot be created: both exception types get their message from
 * Describe, and the errno alone decides which type is thrown.
 */
#include "batch/UnwritableFile.h"

#include <cerrno>

#include "OsError.h"

namespace {

void Describe(ICDException& error, const char* field, const char* name, const std::string& reason, const char* module) {
  error.SetMessage("%s \"%s\" cannot be created: %s.", field, name, reason.c_str());
  error.SetModule(module);
}

// EACCES gives true unless os::FileInUse counts it as a file in use; ENOENT gives false, so a
// missing folder raises the plain ICDException.
bool MayNotWriteThere(int number) {
  return (number == EACCES || number == EPERM || number == EROFS) && !os::FileInUse(number);
}

}  // namespace

UnwritableFile::UnwritableFile(const char* field, const char* name, const std::string& reason, const char* module)
    : field_(field), name_(name) {
  Describe(*this, field, name, reason, module);
}

void RefuseToCreate(const char* field, const char* name, int number, const std::string& reason, const char* module) {
  if (MayNotWriteThere(number)) throw UnwritableFile(field, name, reason, module);
  ICDException error;
  Describe(error, field, name, reason, module);
  throw error;
}
