#include "batch/RunRefusals.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "OsError.h"
#include "OsFile.h"
#include "engine/ICDException.h"

namespace {

// The same path, however it is spelled, for files that do not exist yet.
std::string Canonical(const char* path) {
  std::error_code ignored;
  const std::filesystem::path utf8(std::u8string(path, path + std::strlen(path)));
  const std::u8string canonical =
      std::filesystem::weakly_canonical(std::filesystem::absolute(utf8, ignored), ignored).u8string();
  return std::string(canonical.begin(), canonical.end());
}

// Two files are one when both exist and are one plain file (devices and
// pipes are shared by nature), or when neither exists yet and their names
// lead to the same place.
bool SameFile(const NamedFile& a, const NamedFile& b) {
  if (a.identity.known && b.identity.known) return a.identity.regular && a.identity.SameFileAs(b.identity);
  return !a.identity.known && !b.identity.known && Canonical(a.name) == Canonical(b.name);
}

bool IsFolder(const char* name) {
  os::FileStatus status;
  return os::StatusOfPath(name, status) && status.folder;
}

// True when the folder a file of that name would be made in exists.
bool FolderExists(const char* name) {
  std::filesystem::path folder = std::filesystem::path(std::u8string(name, name + std::strlen(name))).parent_path();
  if (folder.empty()) folder = ".";
  const std::u8string utf8 = folder.u8string();
  return IsFolder(std::string(utf8.begin(), utf8.end()).c_str());
}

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
  if (target.identity.known && IsFolder(target.name))
    ThrowICDException("%s \"%s\" cannot be created: %s.", module, target.field, target.name, std::strerror(EISDIR));
  if (!target.identity.known && !FolderExists(target.name))
    ThrowICDException("%s \"%s\" cannot be created: %s.", module, target.field, target.name,
                      CreateFailure(ENOENT).c_str());
}
