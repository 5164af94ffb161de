#include "settings/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

namespace cvt {
namespace fs = std::filesystem;

FileWriteError::FileWriteError(const std::string& file, const std::string& reason)
    : std::runtime_error("\"" + file + "\" cannot be written: " + reason + "."), file_(file), reason_(reason) {}

namespace {

std::string ErrnoText(int err) { return std::generic_category().message(err); }

[[noreturn]] void Fail(const std::string& file, int err) { throw FileWriteError(file, ErrnoText(err)); }

// A symbolic link is followed, so the file it names is the one replaced.
fs::path ResolveTarget(const std::string& path) {
  fs::path target(path);
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    fs::path resolved = fs::weakly_canonical(fs::absolute(target), ec);
    if (!ec) return resolved;
  }
  return target;
}

// Unique within the folder; kept short so that a long target name still leaves
// room for it under the file system's name limit.
fs::path TempNameBeside(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  std::string base = target.filename().string().substr(0, 64);
  std::string name = "." + base + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
  return target.parent_path() / name;
}

// Closes the descriptor and removes the temporary file unless it was handed over.
class TempFile {
 public:
  explicit TempFile(fs::path path) : path_(std::move(path)) {}
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int Open(mode_t mode) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd_;
  }
  int fd() const { return fd_; }
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  const fs::path& path() const { return path_; }
  void MarkRenamed() { renamed_ = true; }

 private:
  fs::path path_;
  int fd_ = -1;
  bool renamed_ = false;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// An existing target must be a file this process may write: the replacement
// must not succeed where opening the file for writing would be refused.
// Returns the permission bits to keep, none for a new file (whose bits come
// from the process's umask at creation).
std::optional<mode_t> CheckTargetAndGetMode(const fs::path& target, const std::string& shown) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail(shown, errno);
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) Fail(shown, EISDIR);
  if (::access(target.c_str(), W_OK) != 0) Fail(shown, errno);
  return st.st_mode & 07777;
}

void SyncFolder(const fs::path& folder) {
  int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);  // durability of the rename only; the content is already safe
  ::close(dfd);
}

}  // namespace

void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  const fs::path target = ResolveTarget(path);
  const std::optional<mode_t> mode = CheckTargetAndGetMode(target, path);
  TempFile temp(TempNameBeside(target));
  if (temp.Open(0666) < 0) Fail(path, errno);
  if (mode && ::fchmod(temp.fd(), *mode) != 0) Fail(path, errno);
  if (!WriteAll(temp.fd(), bytes)) Fail(path, errno);
  if (::fsync(temp.fd()) != 0) Fail(path, errno);
  if (temp.Close() != 0) Fail(path, errno);
  if (::rename(temp.path().c_str(), target.c_str()) != 0) Fail(path, errno);
  temp.MarkRenamed();
  SyncFolder(target.parent_path());
}

}  // namespace cvt
