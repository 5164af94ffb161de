// SyncRecorder: stands in for the call that writes a file through to the disk
// while it lives, and records each file it was asked to sync, so a test can
// tell that a save made its new file durable before it put it in place.
#ifndef ICD_TESTS_SUPPORT_SYNCRECORDER_H
#define ICD_TESTS_SUPPORT_SYNCRECORDER_H

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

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
    struct stat now {};
    if (::stat(target_.c_str(), &now) != 0) return false;
    for (const Sync& sync : syncs_)
      if (sync.file == now.st_ino && sync.targetThen != now.st_ino) return true;
    return false;
  }
  std::size_t Syncs() const { return syncs_.size(); }

 private:
  struct Sync {
    ino_t file;        // the file synced
    ino_t targetThen;  // the file the target was at that moment (0: none)
  };

  static bool Record(int fd) {
    struct stat file {}, target {};
    ::fstat(fd, &file);
    if (::stat(active_->target_.c_str(), &target) != 0) target.st_ino = 0;
    active_->syncs_.push_back({file.st_ino, target.st_ino});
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
