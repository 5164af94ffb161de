#include "batch/RunRefusals.h"

#include <cerrno>
#include <cstring>

#include "OsError.h"
#include "OsFile.h"
#include "OsFolder.h"
#include "OsPath.h"
#include "OsReplace.h"
#include "engine/ICDException.h"

namespace {

// Two files are one when both exist and are one plain file (devices and
// pipes are shared by nature), or when neither exists yet and their names,
// links followed, lead to the same place. A name that cannot be resolved
// (a loop of links, a folder that may not be searched) is one that the run
// cannot create either, which it then says.
bool SameFile(const NamedFile& a, const NamedFile& b) {
  if (a.identity.known && b.identity.known) return a.identity.regular && a.identity.SameFileAs(b.identity);
  if (a.identity.known || b.identity.known) return false;
  std::string first, second;
  return os::ResolvedPath(a.name, first) && os::ResolvedPath(b.name, second) && first == second;
}

// True when the folder a file of that name would be made in exists.
bool FolderExists(const char* name) { return os::IsFolder(os::FolderOf(name)); }

}  // namespace

NamedFile Named(const char* field, const char* name) { return {field, name, IdentityOfPath(name)}; }

void RefuseUnexamined(const NamedFile& file, const char* module) {
  const int error = file.identity.error;
  if (error != 0 && error != ENOENT && error != ENOTDIR)
    ThrowICDException("%s \"%s\" cannot be examined: %s.", module, file.field, file.name, os::ErrnoText(error).c_str());
}

void RefuseClashes(const NamedFile& input, const NamedFile* written, std::size_t count, const char* module) {
  for (std::size_t i = 0; i < count; ++i) RefuseUnexamined(written[i], module);
  for (std::size_t i = 0; i < count; ++i)
    if (SameFile(written[i], input))
      ThrowICDException("%s \"%s\" is the Input File; the run would destroy its own input.", module,
                        written[i].field, written[i].name);
  for (std::size_t i = 1; i < count; ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (SameFile(written[i], written[j])) {
        const bool review = std::strcmp(written[i].field, "Review File") == 0;
        if (review)
          ThrowICDException("Review File \"%s\" is also the %s; the review list would overwrite it.", module,
                            written[i].name, written[j].field);
        ThrowICDException("%s \"%s\" is also the %s; the report would overwrite the output.", module,
                          written[j].field, written[j].name, written[i].field);
      }
}

std::string CreateFailure(int number) {
  return number == ENOENT ? "the folder does not exist" : os::ErrnoText(number);
}

void RefuseUnstageable(const NamedFile& target, const char* module) {
  if (target.identity.known && !target.identity.regular)
    ThrowICDException("%s \"%s\" is not a plain file: the run writes a new file beside it and renames it into "
                      "its place, which would replace a device, a pipe or a folder.",
                      module, target.field, target.name);
}

void RefuseUnwritable(const NamedFile& target, bool staged, const char* module) {
  if (staged) RefuseUnstageable(target, module);
  if (target.identity.known && os::IsFolder(target.name))
    ThrowICDException("%s \"%s\" cannot be created: %s.", module, target.field, target.name, std::strerror(EISDIR));
  if (!target.identity.known && !FolderExists(target.name))
    ThrowICDException("%s \"%s\" cannot be created: %s.", module, target.field, target.name,
                      CreateFailure(ENOENT).c_str());
}
