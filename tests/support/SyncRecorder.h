// SyncRecorder: stands in for the call that writes a file through to the disk
// while it lives, and records each file it was asked to sync, so a test can
// tell that a save made its new file durable before it put it in place.
#ifndef ICD_TESTS_SUPPORT_SYNCRECORDER_H
#define ICD_TESTS_SUPPORT_SYNCRECORDER_H

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OsFile.h"
#include "OsReplace.h"

class SyncRecorder {
 public:
  // `target`: the file a save replaces. With `fail`, every sync fails (EIO).
  explicit SyncRecorder(std::string target, bool fail = false) : target_(std::move(target)), fail_(fail) {
    active_ = this;
    previous_ = os::SetSyncCall(&Record);
  }
  ~SyncRecorder() {
    os::SetSyncCall(previous_);
    active_ = nullptr;
  }
  SyncRecorder(const SyncRecorder&) = delete;
  SyncRecorder& operator=(const SyncRecorder&) = delete;

  // True when the file the target is now was synced while it was not yet the
  // target, i.e. before the rename that put it in place.
  bool NewContentSyncedBeforeItReplacedTheTarget() const {
    const Identity now = IdentityOfPath(target_);
    if (now == kNone) return false;
    for (const Sync& sync : syncs_)
      if (sync.file == now && sync.targetThen != now) return true;
    return false;
  }
  std::size_t Syncs() const { return syncs_.size(); }

 private:
  // A file's identity (device and file number) through the program's own
  // file layer, which knows it on every OS (a C run time's st_ino is 0 on
  // Windows).
  using Identity = std::pair<uint64_t, uint64_t>;
  static constexpr Identity kNone{0, 0};
  static Identity IdentityOf(const os::FileStatus& status) {
    return status.identified ? Identity{status.device, status.file} : kNone;
  }
  static Identity IdentityOfPath(const std::string& path) {
    os::FileStatus status;
    return os::StatusOfPath(path.c_str(), status) ? IdentityOf(status) : kNone;
  }

  struct Sync {
    Identity file;        // the file synced
    Identity targetThen;  // the file the target was at that moment (kNone: none)
  };

  static bool Record(int fd) {
    os::FileStatus file;
    const Identity synced = os::StatusOfFile(fd, file) ? IdentityOf(file) : kNone;
    active_->syncs_.push_back({synced, IdentityOfPath(active_->target_)});
    if (!active_->fail_) return true;
    errno = EIO;
    return false;
  }

  static inline SyncRecorder* active_ = nullptr;
  std::string target_;
  bool fail_;
  os::SyncCall previous_ = nullptr;
  std::vector<Sync> syncs_;
};

#endif  // ICD_TESTS_SUPPORT_SYNCRECORDER_H
