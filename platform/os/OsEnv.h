// Env: the operating system's file calls as one replaceable object, in the
// shape of LevelDB's Env. Every open, duplication, read, write, seek,
// positioned transfer, sync, write-behind, length change, wait, status query,
// rename, replacement, removal and close that the os:: functions (OsFile.h,
// OsStream.h, OsReplace.h, OsWriteBack.h) make goes through the Env in place
// at that moment, one virtual call per system call: the loops, the retries
// and the waits a stop can end live above it, in the os:: functions, and are
// the same on every OS.
//
// Guarantees: SystemEnv() makes the real calls (POSIX or Win32); each of its
// methods is one system call (or, where Windows needs more, the short fixed
// sequence that stands for one), sets errno (and the last system error) on
// every failure, and never retries an interrupted call itself. SetEnv puts
// another Env in place for the whole process and returns the one it
// replaces; it is an atomic exchange, so a run on a worker thread sees one
// Env or the other, never a torn one. The caller keeps an Env it installs
// alive, and puts the previous one back, before the Env is destroyed.
//
// Tests wrap the Env in place (EnvWrapper) to count calls or make one fail
// (tests/support/FaultEnv.h).
#pragma once

#include <cstdint>

#include "OsFile.h"

namespace os {

class Env {
 public:
  virtual ~Env() = default;

  // Files by descriptor. Read and Write transfer what one system call does
  // (fewer bytes than asked is no error); 0 from Read is the end of the data.
  virtual int Open(const char* name, const OpenMode& mode) = 0;
  virtual bool Close(int fd) = 0;
  // A second descriptor of the same open file, closed on its own; -1 on failure.
  virtual int Duplicate(int fd) = 0;
  virtual int64_t Read(int fd, void* buffer, int64_t count) = 0;
  virtual int64_t ReadAt(int fd, int64_t offset, void* buffer, int64_t count) = 0;
  virtual int64_t Write(int fd, const void* buffer, int64_t count) = 0;
  virtual int64_t WriteAt(int fd, int64_t offset, const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int fd, int64_t offset, int origin) = 0;
  virtual bool SetLength(int fd, int64_t length) = 0;
  virtual bool Sync(int fd) = 0;
  // Starts writing [offset, offset + length) of the file to the device; with
  // wait, waits until it is written, then lets the system drop it from its
  // cache. True, doing nothing, where the system has no such service.
  virtual bool WriteBack(int fd, int64_t offset, int64_t length, bool wait) = 0;
  virtual bool Status(int fd, FileStatus& status) = 0;
  // Waits up to `milliseconds` until a read (or, forWriting, a write) of a
  // descriptor opened with OpenMode::noWait would not wait: 1 then (also at
  // the end of the data or on an error the transfer will report), 0 when the
  // time ran out, -1 with errno (EINTR: a signal arrived). With fd < 0 it
  // only pauses.
  virtual int Wait(int fd, bool forWriting, int milliseconds) = 0;
  // Gives an open file the permission bits and, where this process may, the
  // owner and group of the file `from` describes (Windows: nothing to do).
  virtual bool CopyAccess(int fd, const FileStatus& from) = 0;

  // Files by name.
  virtual bool PathStatus(const char* name, FileStatus& status) = 0;
  virtual bool Remove(const char* name) = 0;
  virtual bool Rename(const char* from, const char* to) = 0;
  // Puts the file `from` in the place of the existing file `to`, keeping
  // what the system keeps of a replaced file (on Windows its security
  // descriptor and attributes); with a backup name, the old file stays under
  // that name and backedUp tells whether it could (a file system without
  // hard links keeps none on POSIX). On false `to` is as it was and no
  // backup is left.
  virtual bool Replace(const char* from, const char* to, const char* backup, bool& backedUp) = 0;
};

// Passes every call to another Env; a test overrides only what it watches.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env* target) : target_(target) {}
  Env* Target() const { return target_; }

  int Open(const char* name, const OpenMode& mode) override { return target_->Open(name, mode); }
  bool Close(int fd) override { return target_->Close(fd); }
  int Duplicate(int fd) override { return target_->Duplicate(fd); }
  int64_t Read(int fd, void* buffer, int64_t count) override { return target_->Read(fd, buffer, count); }
  int64_t ReadAt(int fd, int64_t offset, void* buffer, int64_t count) override {
    return target_->ReadAt(fd, offset, buffer, count);
  }
  int64_t Write(int fd, const void* buffer, int64_t count) override { return target_->Write(fd, buffer, count); }
  int64_t WriteAt(int fd, int64_t offset, const void* buffer, int64_t count) override {
    return target_->WriteAt(fd, offset, buffer, count);
  }
  int64_t Seek(int fd, int64_t offset, int origin) override { return target_->Seek(fd, offset, origin); }
  bool SetLength(int fd, int64_t length) override { return target_->SetLength(fd, length); }
  bool Sync(int fd) override { return target_->Sync(fd); }
  bool WriteBack(int fd, int64_t offset, int64_t length, bool wait) override {
    return target_->WriteBack(fd, offset, length, wait);
  }
  bool Status(int fd, FileStatus& status) override { return target_->Status(fd, status); }
  int Wait(int fd, bool forWriting, int milliseconds) override { return target_->Wait(fd, forWriting, milliseconds); }
  bool CopyAccess(int fd, const FileStatus& from) override { return target_->CopyAccess(fd, from); }
  bool PathStatus(const char* name, FileStatus& status) override { return target_->PathStatus(name, status); }
  bool Remove(const char* name) override { return target_->Remove(name); }
  bool Rename(const char* from, const char* to) override { return target_->Rename(from, to); }
  bool Replace(const char* from, const char* to, const char* backup, bool& backedUp) override {
    return target_->Replace(from, to, backup, backedUp);
  }

 private:
  Env* target_;
};

// The real calls of this OS; lives as long as the program.
Env* SystemEnv();
// The Env every os:: call goes through now.
Env& CurrentEnv();
// Puts `env` in place (null: the system's) and returns the Env it replaces.
Env* SetEnv(Env* env);

}  // namespace os
