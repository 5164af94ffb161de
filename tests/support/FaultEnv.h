// FaultEnv: stands in for the operating system's calls (os::Env) while it lives
// (os::SetEnv), passes each to the Env it replaced, and counts them; it can
// make one call fail, as a failing disk, a full disk or a dropped network
// share would. For fault loops in the manner of SQLite's I/O-error tests:
//
//   std::size_t calls;
//   { FaultEnv count; Work(); calls = count.Calls(); }       // fault-free
//   for (const FaultCase& c : FaultCases(calls)) {
//     SCOPED_TRACE(c.Describe());
//     Arrange();
//     FaultEnv env(c);                                         // call c.call fails
//     const bool ok = Work();
//     ... either failed, with every file as it was, or ok with the new bytes
//   }
//
// Faults: an I/O error (EIO), a full disk (ENOSPC), or a short transfer: the
// call moves only the first half of its bytes and the next read or write of
// that descriptor fails (ENOSPC for a write, EIO for a read). A short fault
// that falls on a call that moves no bytes (an open, a rename) leaves the call
// alone. Every kind of call the Env has is counted and can fail: the file
// calls, and also region locks, folder listings, names resolved, the current
// folder and temporary files made. Calls are numbered from 1 in the order
// they are made, from every thread. A fault can also fall on the first call of one kind (a sync, say),
// whatever its number: the calls a helper thread makes have no fixed place
// among the others. ForEveryFault (at the end) is the whole loop for work
// that needs nothing arranged outside the faults.
#ifndef ICD_TESTS_SUPPORT_FAULTENV_H
#define ICD_TESTS_SUPPORT_FAULTENV_H

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OsEnv.h"
#include "OsFile.h"

enum class Fault { kNone, kIoError, kNoSpace, kShort };

inline const char* NameOf(Fault fault) {
  static const char* const kNames[] = {"no fault", "an I/O error", "a full disk", "a short transfer"};
  return kNames[static_cast<int>(fault)];
}

struct FaultCase {
  std::size_t call = 0;  // 1-based; 0: none
  Fault fault = Fault::kNone;
  std::string Describe() const { return "call " + std::to_string(call) + " meets " + NameOf(fault); }
};

// Every call of a piece of work that made `calls` calls, with each fault.
inline std::vector<FaultCase> FaultCases(std::size_t calls) {
  std::vector<FaultCase> cases;
  for (std::size_t call = 1; call <= calls; ++call)
    for (const Fault fault : {Fault::kIoError, Fault::kNoSpace, Fault::kShort}) cases.push_back({call, fault});
  return cases;
}

class FaultEnv : public os::EnvWrapper {
 public:
  enum class Call {
    kOpen, kClose, kDuplicate, kRead, kReadAt, kWrite, kWriteAt, kSeek, kSetLength, kSync, kStartWriteBack,
    kFinishWriteBack, kStatus, kWritable, kWait, kSetOwner, kSetPermissions, kLock, kUnlock, kPathStatus, kRemove,
    kRename, kReplace, kListFolder, kRealPath, kFullPath, kSetCurrentFolder, kMakeTempFile, kMakeFolder
  };

  explicit FaultEnv(FaultCase fault = {}) : os::EnvWrapper(&os::CurrentEnv()), fault_(fault) { os::SetEnv(this); }
  // The fault falls on the first call of `kind` it can be made on.
  FaultEnv(Call kind, Fault fault) : os::EnvWrapper(&os::CurrentEnv()), fault_{0, fault}, kind_(kind) {
    os::SetEnv(this);
  }
  ~FaultEnv() override { os::SetEnv(Target()); }
  FaultEnv(const FaultEnv&) = delete;
  FaultEnv& operator=(const FaultEnv&) = delete;

  std::size_t Calls() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return calls_.size();
  }
  // What call n (1-based) was.
  Call CallAt(std::size_t n) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return calls_.at(n - 1);
  }
  // The file call n (1-based) was made on: the name given, or for a call on
  // a descriptor the name it was opened by ("" when not known).
  std::string FileAt(std::size_t n) const {
    std::lock_guard<std::mutex> hold(mutex_);
    return files_.at(n - 1);
  }
  // Whether the fault was made (a short fault on a call that moves no bytes is not).
  bool Injected() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return injected_;
  }

  int Open(const char* name, const os::OpenMode& mode) override {
    if (Failing(Call::kOpen, name)) return -1;
    const int fd = Target()->Open(name, mode);
    Name(fd, name);
    return fd;
  }
  bool Close(int fd) override {
    const std::string name = NameOf(fd);
    {
      std::lock_guard<std::mutex> hold(mutex_);
      broken_.erase(fd);
      names_.erase(fd);
    }
    // The descriptor is closed even when the close reports a failure, as on POSIX.
    const bool closed = Target()->Close(fd);
    return !Failing(Call::kClose, name) && closed;
  }
  int Duplicate(int fd) override {
    const std::string name = NameOf(fd);
    if (Failing(Call::kDuplicate, name)) return -1;
    const int copy = Target()->Duplicate(fd);
    Name(copy, name);
    return copy;
  }
  int64_t Read(int fd, void* buffer, int64_t count) override {
    return Transfer(Call::kRead, fd, count, false, [&](int64_t n) { return Target()->Read(fd, buffer, n); });
  }
  int64_t ReadAt(int fd, int64_t offset, void* buffer, int64_t count) override {
    return Transfer(Call::kReadAt, fd, count, false,
                    [&](int64_t n) { return Target()->ReadAt(fd, offset, buffer, n); });
  }
  int64_t Write(int fd, const void* buffer, int64_t count) override {
    return Transfer(Call::kWrite, fd, count, true, [&](int64_t n) { return Target()->Write(fd, buffer, n); });
  }
  int64_t WriteAt(int fd, int64_t offset, const void* buffer, int64_t count) override {
    return Transfer(Call::kWriteAt, fd, count, true,
                    [&](int64_t n) { return Target()->WriteAt(fd, offset, buffer, n); });
  }
  int64_t Seek(int fd, int64_t offset, int origin) override {
    return Failing(Call::kSeek, NameOf(fd)) ? -1 : Target()->Seek(fd, offset, origin);
  }
  bool SetLength(int fd, int64_t length) override {
    return !Failing(Call::kSetLength, NameOf(fd)) && Target()->SetLength(fd, length);
  }
  bool Sync(int fd) override { return !Failing(Call::kSync, NameOf(fd)) && Target()->Sync(fd); }
  bool WriteBack(int fd, int64_t offset, int64_t length, bool wait) override {
    return !Failing(wait ? Call::kFinishWriteBack : Call::kStartWriteBack, NameOf(fd)) &&
           Target()->WriteBack(fd, offset, length, wait);
  }
  bool Status(int fd, os::FileStatus& status) override {
    return !Failing(Call::kStatus, NameOf(fd)) && Target()->Status(fd, status);
  }
  int Wait(int fd, bool forWriting, int milliseconds) override {
    return Failing(Call::kWait, NameOf(fd)) ? -1 : Target()->Wait(fd, forWriting, milliseconds);
  }
  bool Writable(int fd, bool& writable) override {
    return !Failing(Call::kWritable, NameOf(fd)) && Target()->Writable(fd, writable);
  }
  bool SetOwner(int fd, int64_t owner, int64_t group) override {
    return !Failing(Call::kSetOwner, NameOf(fd)) && Target()->SetOwner(fd, owner, group);
  }
  bool SetPermissions(int fd, unsigned permissions) override {
    return !Failing(Call::kSetPermissions, NameOf(fd)) && Target()->SetPermissions(fd, permissions);
  }
  bool Lock(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) override {
    return !Failing(Call::kLock, NameOf(fd)) && Target()->Lock(fd, offset, length, exclusive, wait);
  }
  bool Unlock(int fd, uint64_t offset, uint64_t length) override {
    return !Failing(Call::kUnlock, NameOf(fd)) && Target()->Unlock(fd, offset, length);
  }
  bool PathStatus(const char* name, os::FileStatus& status) override {
    return !Failing(Call::kPathStatus, name) && Target()->PathStatus(name, status);
  }
  bool Remove(const char* name) override { return !Failing(Call::kRemove, name) && Target()->Remove(name); }
  bool Rename(const char* from, const char* to) override {
    return !Failing(Call::kRename, to) && Target()->Rename(from, to);
  }
  bool Replace(const char* from, const char* to, const char* backup, bool& backedUp) override {
    backedUp = false;
    return !Failing(Call::kReplace, to) && Target()->Replace(from, to, backup, backedUp);
  }
  bool ListFolder(const char* folder, std::vector<std::string>& names) override {
    return !Failing(Call::kListFolder, folder) && Target()->ListFolder(folder, names);
  }
  bool RealPath(const char* name, std::string& resolved) override {
    return !Failing(Call::kRealPath, name) && Target()->RealPath(name, resolved);
  }
  bool FullPath(const char* name, std::string& full) override {
    return !Failing(Call::kFullPath, name) && Target()->FullPath(name, full);
  }
  bool SetCurrentFolder(const char* folder) override {
    return !Failing(Call::kSetCurrentFolder, folder) && Target()->SetCurrentFolder(folder);
  }
  bool MakeTempFile(const char* folder, const char* prefix, std::string& name) override {
    return !Failing(Call::kMakeTempFile, folder) && Target()->MakeTempFile(folder, prefix, name);
  }
  bool MakeFolder(const char* folder) override {
    return !Failing(Call::kMakeFolder, folder) && Target()->MakeFolder(folder);
  }

 private:
  // Whether the fault falls on the call just counted. The caller holds the mutex.
  bool Meets(Call call) const {
    if (fault_.fault == Fault::kNone) return false;
    return kind_ ? call == *kind_ && !injected_ : calls_.size() == fault_.call;
  }

  std::string NameOf(int fd) const {
    std::lock_guard<std::mutex> hold(mutex_);
    const auto named = names_.find(fd);
    return named != names_.end() ? named->second : std::string();
  }

  void Name(int fd, const std::string& name) {
    if (fd < 0) return;
    std::lock_guard<std::mutex> hold(mutex_);
    names_[fd] = name;
  }

  // Counts a call that moves no bytes; true (errno set) when it is the one to fail.
  bool Failing(Call call, const std::string& file = "") {
    std::lock_guard<std::mutex> hold(mutex_);
    calls_.push_back(call);
    files_.push_back(file);
    if (!Meets(call) || fault_.fault == Fault::kShort) return false;
    injected_ = true;
    errno = fault_.fault == Fault::kNoSpace ? ENOSPC : EIO;
    return true;
  }

  // Counts a read or write and makes it fail or move half its bytes when it
  // is the one to meet the fault; fails the one after a short one.
  template <class Move>
  int64_t Transfer(Call call, int fd, int64_t count, bool writing, Move move) {
    bool cut = false;
    const std::string name = NameOf(fd);
    {
      std::lock_guard<std::mutex> hold(mutex_);
      calls_.push_back(call);
      files_.push_back(name);
      const bool meets = Meets(call);
      const bool broken = broken_.erase(fd) > 0;
      cut = meets && fault_.fault == Fault::kShort && count >= 2;
      if (meets) injected_ = true;
      if (broken || (meets && !cut)) {
        const Fault made = meets ? fault_.fault : Fault::kShort;
        errno = made == Fault::kIoError ? EIO : made == Fault::kNoSpace || writing ? ENOSPC : EIO;
        return -1;
      }
    }
    if (!cut) return move(count);
    const int64_t moved = move(count / 2);
    if (moved > 0) {
      std::lock_guard<std::mutex> hold(mutex_);
      broken_.insert(fd);
    }
    return moved;
  }

  FaultCase fault_;
  std::optional<Call> kind_;  // the kind of call the fault falls on, when not given by number
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::vector<std::string> files_;   // the file of each call
  std::map<int, std::string> names_;  // the name each open descriptor was opened by
  std::set<int> broken_;  // descriptors whose next transfer fails
  bool injected_ = false;
};

// The whole loop for work that needs nothing arranged outside the faults:
// `attempt` does the work and checks its outcome for the case it is given;
// it runs once without a fault (counting the calls), then once for every
// call with each fault in place.
template <class Attempt>
void ForEveryFault(Attempt attempt) {
  std::size_t calls = 0;
  {
    FaultEnv counting;
    attempt(FaultCase{});
    calls = counting.Calls();
  }
  for (const FaultCase& fault : FaultCases(calls)) {
    SCOPED_TRACE(fault.Describe());
    FaultEnv failing(fault);
    attempt(fault);
  }
}

#endif  // ICD_TESTS_SUPPORT_FAULTENV_H
