#include "settings/AtomicFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "OsFile.h"
#include "OsReplace.h"

namespace cvt {
namespace fs = std::filesystem;

FileWriteError::FileWriteError(const std::string& file, const std::string& reason)
    : std::runtime_error("\"" + file + "\" cannot be written: " + reason + "."), file_(file), reason_(reason) {}

namespace {

[[noreturn]] void Fail(const std::string& file, int err) {
  throw FileWriteError(file, std::generic_category().message(err));
}

// Names are UTF-8 texts; a path's own form is wide on Windows.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string NameOf(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// A symbolic link is followed, so the file it names is the one replaced.
fs::path ResolveTarget(const std::string& path) {
  fs::path target = PathOf(path);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    fs::path resolved = fs::weakly_canonical(fs::absolute(target), ec);
    if (!ec) return resolved;
  }
  return target;
}

// An existing target must be a file this process may open for writing: the
// replacement must not succeed where writing the file in place would be
// refused (a read-only file, a folder).
void CheckTargetIsWritable(const fs::path& target, const std::string& shown) {
  if (!os::FileExists(NameOf(target).c_str())) return;
  const int fd = os::OpenFile(NameOf(target).c_str(), os::OpenMode{.write = true});
  if (fd < 0) Fail(shown, errno);
  os::CloseFile(fd);
}

// The temporary file of one save: written whole and closed, or removed (with
// the replacement that named it) on every exit that does not commit it.
class TempFile {
 public:
  explicit TempFile(const std::string& path) : path_(path) {}
  ~TempFile() {
    if (fd_ >= 0) os::CloseFile(fd_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Open() {
    fd_ = os::OpenFile(path_.c_str(), os::OpenMode{.write = true, .create = true, .truncate = true});
    return fd_ >= 0;
  }
  bool Write(std::string_view bytes) {
    const auto size = static_cast<int64_t>(bytes.size());
    return os::WriteFile(fd_, bytes.data(), size) == size;
  }
  bool Close() {
    const bool closed = os::CloseFile(fd_);
    fd_ = -1;
    return closed;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace

void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const fs::path target = ResolveTarget(path);
  CheckTargetIsWritable(target, path);
  os::FileReplacement replacement(NameOf(target));
  TempFile temp(replacement.TempName());
  if (!temp.Open()) Fail(path, errno);
  if (!temp.Write(bytes)) Fail(path, errno != 0 ? errno : EIO);
  if (!temp.Close()) Fail(path, errno);
  if (!replacement.Commit()) Fail(path, errno);
}

}  // namespace cvt
