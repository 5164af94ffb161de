// SyncRecorder: stands in for the operating system's file calls while it
// lives (os::SetEnv), passing each on, and records each file it was asked to
// sync, so a test can tell that a save made its new file durable before it
// put it in place.
#ifndef ICD_TESTS_SUPPORT_SYNCRECORDER_H
#define ICD_TESTS_SUPPORT_SYNCRECORDER_H

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OsEnv.h"
#include "OsFile.h"

class SyncRecorder : public os::EnvWrapper {
 public:
  // `target`: the file a save replaces. With `fail`, every sync fails (EIO).
  explicit SyncRecorder(std::string target, bool fail = false)
      : os::EnvWrapper(&os::CurrentEnv()), target_(std::move(target)), fail_(fail) {
    os::SetEnv(this);
  }
  ~SyncRecorder() override { os::SetEnv(Target()); }
  SyncRecorder(const SyncRecorder&) = delete;
  SyncRecorder& operator=(const SyncRecorder&) = delete;

  // True when the file the target is now was synced while it was not yet the
  // target, i.e. before the rename that put it in place.
  bool NewContentSyncedBeforeItReplacedTheTarget() {
    const Identity now = IdentityOfPath(target_);
    if (now == kNone) return false;
    for (const SyncSeen& sync : syncs_)
      if (sync.file == now && sync.targetThen != now) return true;
    return false;
  }
  std::size_t Syncs() const { return syncs_.size(); }

  bool Sync(int fd) override {
    os::FileStatus file;
    const Identity synced = Status(fd, file) ? IdentityOf(file) : kNone;
    syncs_.push_back({synced, IdentityOfPath(target_)});
    if (!fail_) return Target()->Sync(fd);
    errno = EIO;
    return false;
  }

 private:
  // A file's identity (device and file number) through the program's own
  // file layer, which knows it on every OS (a C run time's st_ino is 0 on
  // Windows).
  using Identity = std::pair<uint64_t, uint64_t>;
  static constexpr Identity kNone{0, 0};
  static Identity IdentityOf(const os::FileStatus& status) {
    return status.identified ? Identity{status.device, status.file} : kNone;
  }
  Identity IdentityOfPath(const std::string& path) {
    os::FileStatus status;
    return PathStatus(path.c_str(), status) ? IdentityOf(status) : kNone;
  }

  struct SyncSeen {
    Identity file;        // the file synced
    Identity targetThen;  // the file the target was at that moment (kNone: none)
  };

  std::string target_;
  bool fail_;
  std::vector<SyncSeen> syncs_;
};

#endif  // ICD_TESTS_SUPPORT_SYNCRECORDER_H
