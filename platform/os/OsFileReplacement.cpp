#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "OsEnv.h"
#include "OsError.h"
#include "OsProgram.h"
#include "OsReplace.h"
#include "ReplaceParts.h"

namespace os {
namespace {

constexpr std::size_t kNameKept = 64;  // of the target's name, so a long name still leaves room
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kBackupSuffix = ".bak";
// A name planted where the next temporary name would be is passed over; so
// many in a row is no accident.
constexpr int kNameTries = 100;

std::atomic<unsigned> nameCounter{0};

// Where the name in a path starts: after its last separator (0 for a bare name).
std::size_t NameStart(const std::string& path) {
  std::size_t at = path.size();
  while (at > 0 && !internal::IsSeparator(path[at - 1])) --at;
  return at;
}

// The hidden prefix of every file a save of the target makes: ".NAME.", the
// name cut at a character boundary.
std::string HiddenPrefix(const std::string& target) {
  const std::string name = target.substr(NameStart(target));
  std::size_t kept = std::min(name.size(), kNameKept);
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;
  return "." + name.substr(0, kept) + ".";
}

// "FOLDER/.NAME.PID.N" + suffix.
std::string OwnName(const std::string& target, unsigned number, std::string_view suffix) {
  return target.substr(0, NameStart(target)) + HiddenPrefix(target) + std::to_string(OwnProcessId()) +
         "." + std::to_string(number) + std::string(suffix);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process id in a name "PREFIX PID . N SUFFIX" of the target's saves, or
// 0 when the name is not one of them (also when the number is none that a
// process id can be).
long OwnerOf(std::string_view name, std::string_view prefix) {
  std::string_view suffix;
  for (const std::string_view candidate : {kTempSuffix, kBackupSuffix})
    if (name.size() > candidate.size() && name.substr(name.size() - candidate.size()) == candidate) suffix = candidate;
  if (suffix.empty() || name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix)
    return 0;
  const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const std::size_t dot = middle.find('.');
  if (dot == std::string_view::npos || !AllDigits(middle.substr(0, dot)) || !AllDigits(middle.substr(dot + 1)))
    return 0;
  std::uint64_t pid = 0;
  const auto [end, error] = std::from_chars(middle.data(), middle.data() + dot, pid);
  if (error != std::errc() || end != middle.data() + dot || pid > static_cast<std::uint64_t>(INT32_MAX)) return 0;
  return static_cast<long>(pid);
}

// Removes the temporary files and backups of the target's saves whose
// process is no longer running.
void RemoveStaleFiles(const std::string& target) {
  const std::string folderPart = target.substr(0, NameStart(target));
  std::vector<std::string> names;
  if (!CurrentEnv().ListFolder(folderPart.empty() ? "." : folderPart.c_str(), names)) return;
  const std::string prefix = HiddenPrefix(target);
  const long self = OwnProcessId();
  for (const std::string& name : names) {
    const long owner = OwnerOf(name, prefix);
    if (owner != 0 && owner != self && !ProcessIsRunning(owner)) CurrentEnv().Remove((folderPart + name).c_str());
  }
}

// Permission bits: the set-user and set-group bits, and those of the group
// and of everyone else.
constexpr unsigned kSetUser = 04000, kSetGroup = 02000, kGroupAndOthers = 0077;

// Gives the temporary file the target's owner, group and permission bits as
// far as this process may. Where the owner cannot be kept the group still
// is; where neither can be, the bits that would reach the file's new group
// and everyone else are cleared rather than handed over, and so are the
// set-user and set-group bits of an owner or group not kept.
bool TakeAccessOf(Env& env, int fd, const FileStatus& target) {
  unsigned permissions = target.permissions & 07777;
  if (!env.SetOwner(fd, target.owner, target.group)) {
    permissions &= ~kSetUser;
    if (!env.SetOwner(fd, -1, target.group)) permissions &= ~(kSetGroup | kGroupAndOthers);
  }
  return env.SetPermissions(fd, permissions);
}

// Runs `step` keeping errno and the system's last error as they were before
// (for clean-up on a failure whose reason the caller reports).
template <class Step>
void KeepingErrno(Step step) {
  const int saved = errno, lastError = LastErrorCode();
  step();
  SetLastErrorCode(lastError);
  errno = saved;
}

}  // namespace

bool ReplaceTarget(const char* path, std::string& target) {
  if (CurrentEnv().RealPath(path, target)) return true;
  if (errno != ENOENT && errno != ENOTDIR) return false;
  target = path;
  return true;
}

FileReplacement::FileReplacement(const std::string& path) { Begin(path); }

FileReplacement::~FileReplacement() { KeepingErrno([&] { Abandon(); }); }

bool FileReplacement::Fail(int error) {
  KeepingErrno([&] { Abandon(); });
  error_ = error;
  errno = error;
  return false;
}

bool FileReplacement::Begin(const std::string& path) {
  Abandon();
  error_ = 0;
  if (!ReplaceTarget(path.c_str(), target_)) {
    target_ = path;  // for the caller's message
    return Fail(errno);
  }
  Env& env = CurrentEnv();
  FileStatus status;
  existed_ = env.PathStatus(target_.c_str(), status);
  // A target that cannot be examined is not taken for a new one: its
  // temporary file would not get its permissions.
  if (!existed_ && errno != ENOENT && errno != ENOTDIR) return Fail(errno);
  if (existed_) {
    if (!status.regular) return Fail(status.folder ? EISDIR : EINVAL);
    const int fd = env.Open(target_.c_str(), OpenMode{.write = true, .writeOnly = true});
    if (fd < 0) return Fail(errno);
    env.Close(fd);
  }
  RemoveStaleFiles(target_);
  // Readable by its owner alone until it has the target's owner and group.
  OpenMode create{.write = true, .create = true, .exclusive = true};
  if (existed_) create.permissions = static_cast<int>(status.permissions & 0700);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    const unsigned number = nameCounter++;
    temp_ = OwnName(target_, number, kTempSuffix);
    backup_ = OwnName(target_, number, kBackupSuffix);
    fd_ = env.Open(temp_.c_str(), create);
    if (fd_ < 0) {
      const int error = errno;
      temp_.clear();
      if (error != EEXIST || attempt + 1 == kNameTries) return Fail(error);
    }
  }
  if (existed_ && !TakeAccessOf(env, fd_, status)) return Fail(errno);
  return true;
}

bool FileReplacement::Commit() {
  FileReplacement* self = this;
  return CommitTogether(std::span<FileReplacement* const>(&self, 1));
}

void FileReplacement::Abandon() {
  Env& env = CurrentEnv();
  if (fd_ >= 0) env.Close(fd_);
  fd_ = -1;
  if (!temp_.empty() && !placed_) env.Remove(temp_.c_str());
  temp_.clear();
  placed_ = backedUp_ = false;
}

bool FileReplacement::PutInPlace() {
  Env& env = CurrentEnv();
  placed_ = existed_ ? env.Replace(temp_.c_str(), target_.c_str(), backup_.c_str(), backedUp_)
                     : env.Rename(temp_.c_str(), target_.c_str());
  return placed_;
}

void FileReplacement::TakeBack() {
  Env& env = CurrentEnv();
  if (!existed_) {
    env.Remove(target_.c_str());
  } else if (backedUp_) {
    env.Rename(backup_.c_str(), target_.c_str());
    backedUp_ = false;
  }
  placed_ = false;
  temp_.clear();  // renamed away: nothing of that name is ours any more
}

bool CommitTogether(std::span<FileReplacement* const> replacements, std::size_t* failed) {
  Env& env = CurrentEnv();
  const auto fail = [&](std::size_t index) {
    KeepingErrno([&] {
      for (FileReplacement* replacement : replacements) replacement->Abandon();
    });
    if (failed != nullptr) *failed = index;
    return false;
  };
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    FileReplacement& replacement = *replacements[i];
    if (replacement.fd_ < 0) {
      errno = replacement.error_ != 0 ? replacement.error_ : EBADF;
      return fail(i);
    }
    if (!env.Sync(replacement.fd_)) return fail(i);
    const bool closed = env.Close(replacement.fd_);
    replacement.fd_ = -1;
    if (!closed) return fail(i);
  }
  // Every old target is kept under its backup name until the folders are
  // synced, so that it can be put back when any step fails.
  const auto takeBackAll = [&](std::size_t placed) {
    KeepingErrno([&] {
      for (std::size_t back = placed; back-- > 0;) replacements[back]->TakeBack();
    });
  };
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    if (replacements[i]->PutInPlace()) continue;
    takeBackAll(i);
    return fail(i);
  }
  std::set<std::string> folders;
  for (std::size_t i = 0; i < replacements.size(); ++i) {
    const std::string folder = FolderOf(replacements[i]->target_);
    if (!folders.insert(folder).second || internal::SyncFolder(folder)) continue;
    takeBackAll(replacements.size());
    KeepingErrno([&] {  // as far as the device still takes it
      for (FileReplacement* replacement : replacements) internal::SyncFolder(FolderOf(replacement->target_));
    });
    return fail(i);
  }
  for (FileReplacement* replacement : replacements) {
    if (replacement->backedUp_) env.Remove(replacement->backup_.c_str());
    replacement->temp_.clear();
    replacement->placed_ = replacement->backedUp_ = false;
  }
  return true;
}

}  // namespace os
