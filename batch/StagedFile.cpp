#include "batch/StagedFile.h"

#include <cerrno>

#include "OsFile.h"
#include "OsReplace.h"

StagedFile::StagedFile() = default;
StagedFile::~StagedFile() = default;

bool StagedFile::Create(const char* target) {
  const std::string resolved = os::ReplaceTarget(target);
  // An existing target must be one this process may write, as writing it in
  // place would require.
  if (os::FileExists(resolved.c_str())) {
    const int fd = os::OpenFile(resolved.c_str(), os::OpenMode{.write = true});
    if (fd < 0) return false;
    os::CloseFile(fd);
  }
  replacement_ = std::make_unique<os::FileReplacement>(resolved);
  const int fd = os::OpenFile(replacement_->TempName().c_str(),
                              os::OpenMode{.write = true, .create = true, .exclusive = true});
  if (fd < 0) {
    const int saved = errno;
    replacement_.reset();
    errno = saved;
    return false;
  }
  os::CloseFile(fd);
  return true;
}

const std::string& StagedFile::TemporaryPath() const { return replacement_->TempName(); }

bool StagedFile::Commit() {
  if (!replacement_) {
    errno = ENOENT;
    return false;
  }
  return replacement_->Commit();
}
