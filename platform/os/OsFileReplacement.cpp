#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "OsFile.h"
#include "OsProgram.h"
#include "OsReplace.h"

namespace os {
namespace {

namespace fs = std::filesystem;

SyncCall syncCall = &SyncFile;

constexpr std::size_t kNameKept = 64;  // of the target's name, so a long name still leaves room
constexpr std::string_view kSuffix = ".tmp";

// Names are UTF-8 texts; a path's own form is wide on Windows.
fs::path PathOf(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string NameOf(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The hidden prefix of every temporary name of the target: ".NAME.", the
// name cut at a character boundary.
std::string TempPrefix(const fs::path& target) {
  const std::string name = NameOf(target.filename());
  std::size_t kept = std::min(name.size(), kNameKept);
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  return "." + name.substr(0, kept) + ".";
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The process id in a name "PREFIX PID . N .tmp", or 0 when the name is not
// one of this program's temporary names of the target.
long OwnerOf(std::string_view name, std::string_view prefix) {
  if (name.size() <= prefix.size() + kSuffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix)
    return 0;
  const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - kSuffix.size());
  const std::size_t dot = middle.find('.');
  if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot)) || !AllDigits(middle.substr(dot + 1)) ||
      dot > 18)
    return 0;
  return std::stol(std::string(middle.substr(0, dot)));
}

void RemoveStaleTemps(const fs::path& target) {
  const std::string prefix = TempPrefix(target);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const long owner = OwnerOf(NameOf(entry->path().filename()), prefix);
    if (owner != 0 && owner != static_cast<long>(::getpid()) && !ProcessIsRunning(owner))
      RemoveFile(NameOf(entry->path()).c_str());
  }
}

// Writes the named file's data through to the disk; keeps errno of a failure.
bool SyncByName(const char* name) {
  const int fd = OpenFile(name, OpenMode{.write = true});
  if (fd < 0) return false;
  const bool synced = syncCall(fd);
  const int saved = errno;
  CloseFile(fd);
  errno = saved;
  return synced;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& target) : target_(target) {
  static std::atomic<unsigned> counter{0};
  const fs::path path = PathOf(target);
  RemoveStaleTemps(path);
  const std::string name =
      TempPrefix(path) + std::to_string(::getpid()) + "." + std::to_string(counter++) + std::string(kSuffix);
  temp_ = NameOf(path.has_parent_path() ? path.parent_path() / PathOf(name) : PathOf(name));
}

FileReplacement::~FileReplacement() {
  if (!committed_) {
    const int saved = errno;  // a caller may be about to report errno
    RemoveFile(temp_.c_str());
    errno = saved;
  }
}

bool FileReplacement::Commit() {
  if (!SyncByName(temp_.c_str())) return false;
  committed_ = ReplaceFile(temp_.c_str(), target_.c_str());
  return committed_;
}

SyncCall SetSyncCall(SyncCall call) {
  const SyncCall previous = syncCall;
  syncCall = call;
  return previous;
}

}  // namespace os
