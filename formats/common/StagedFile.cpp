#include "formats/common/StagedFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "OsFile.h"
#include "OsReplace.h"

namespace {

constexpr int kNameAttempts = 100;

// The last part of a path, kept short so that the temporary name stays under
// the file system's name limit.
std::string ShortBaseName(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return path.substr(slash == std::string::npos ? 0 : slash + 1).substr(0, 64);
}

}  // namespace

StagedFile::~StagedFile() {
  if (!temporary_.empty()) os::RemoveFile(temporary_.c_str());
}

bool StagedFile::Create(const char* target) {
  static std::atomic<unsigned> counter{0};
  target_ = os::ReplaceTarget(target);
  // An existing target must be one this process may write, as writing it in
  // place would require.
  if (os::FileExists(target_.c_str())) {
    const int fd = os::OpenFile(target_.c_str(), os::OpenMode{.write = true});
    if (fd < 0) return false;
    os::CloseFile(fd);
  }
  const std::string folder = os::FolderOf(target_);
  const std::string stem = folder + "/." + ShortBaseName(target_) + "." + std::to_string(::getpid()) + ".";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = stem + std::to_string(counter++) + ".tmp";
    const int fd = os::OpenFile(name.c_str(), os::OpenMode{.write = true, .create = true, .exclusive = true});
    if (fd >= 0) {
      os::CloseFile(fd);
      temporary_ = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool StagedFile::Commit() {
  if (temporary_.empty()) {
    errno = ENOENT;
    return false;
  }
  if (!os::ReplaceFile(temporary_.c_str(), target_.c_str())) return false;
  temporary_.clear();
  return true;
}
