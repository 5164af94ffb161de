// Env: the operating system's calls as one replaceable object, in the shape
// of LevelDB's Env. Every call on files, folders, names and region locks
// that the os:: functions of OsFile.h, OsStream.h, OsReplace.h, OsWriteBack.h,
// OsLock.h, OsFolder.h, OsPath.h and OsTemp.h make goes through the Env in
// place at that moment, one virtual call per operation: the loops, the
// retries of an interrupted call and the waits a stop can end live above it,
// in the os:: functions, and are the same on every OS. (What is no call on a
// file or a name stays outside: the OS version, the temporary folder's name
// from the environment, the program's own path and process calls, the
// console.)
//
// Guarantees: SystemEnv() makes the real calls (POSIX or Win32). On POSIX
// each of its methods is one system call, except the few that say which
// short fixed sequence they are (a file replaced keeping a backup, a folder
// listed, a temporary file made, a range written back and dropped from the
// cache). On Windows a method is the short fixed sequence of Win32 calls
// that stands for the POSIX one (a name opened to ask about it, a positioned
// transfer that puts the file pointer back), and a rename or replacement
// that another program's open file holds back is tried again for about a
// second. Every method sets errno (and the last system error) on every
// failure, and none retries a call a signal interrupted. SetEnv puts another
// Env in place for the whole process and returns the one it replaces; it is
// an atomic exchange, so a run on a worker thread sees one Env or the other,
// never a torn one. The caller keeps an Env it installs alive, and puts the
// previous one back, before the Env is destroyed.
//
// Tests wrap the Env in place (EnvWrapper) to count calls or make one fail
// (tests/support/FaultEnv.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
  // cache (Linux: sync_file_range, then posix_fadvise, whose failure loses
  // nothing and is not reported). True, doing nothing, where the system has
  // no such service.
  virtual bool WriteBack(int fd, int64_t offset, int64_t length, bool wait) = 0;
  virtual bool Status(int fd, FileStatus& status) = 0;
  // Whether the descriptor was opened for writing; false (errno EBADF) for
  // one that is not open.
  virtual bool Writable(int fd, bool& writable) = 0;
  // Waits up to `milliseconds` until a read (or, forWriting, a write) of a
  // descriptor opened with OpenMode::noWait would not wait: 1 then (also at
  // the end of the data or on an error the transfer will report), 0 when the
  // time ran out, -1 with errno (EINTR: a signal arrived). With fd < 0 it
  // only pauses.
  virtual int Wait(int fd, bool forWriting, int milliseconds) = 0;
  // Gives an open file another owner and group (-1 keeps either as it is);
  // POSIX fchown. True, doing nothing, on Windows, where a file's security
  // descriptor is kept by Replace instead.
  virtual bool SetOwner(int fd, int64_t owner, int64_t group) = 0;
  // Gives an open file the permission bits (07777); POSIX fchmod. True,
  // doing nothing, on Windows.
  virtual bool SetPermissions(int fd, unsigned permissions) = 0;

  // Region locks of an open file (OsLock.h): shared or exclusive, [offset,
  // offset + length), a length of 0 reaching to the end of any possible
  // file. Without wait, a region another open file holds fails at once with
  // errno EAGAIN; with wait, the call waits for it (a signal ends the wait
  // with EINTR on POSIX).
  virtual bool Lock(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) = 0;
  virtual bool Unlock(int fd, uint64_t offset, uint64_t length) = 0;

  // Files by name.
  virtual bool PathStatus(const char* name, FileStatus& status) = 0;
  virtual bool Remove(const char* name) = 0;
  virtual bool Rename(const char* from, const char* to) = 0;
  // Puts the file `from` in the place of the existing file `to`, keeping
  // what the system keeps of a replaced file; with a backup name, the old
  // file stays under that name and backedUp tells whether it could. On false
  // `to` is as it was and no backup is left. A fixed sequence on either
  // system: on POSIX link(to, backup) (a file system without hard links
  // keeps no backup), rename(from, to), and on a failed rename the backup
  // unlinked; on Windows ReplaceFileW (which keeps the replaced file's
  // security descriptor and attributes), and on the one failure that leaves
  // the old file under the backup name, the move that puts it back.
  virtual bool Replace(const char* from, const char* to, const char* backup, bool& backedUp) = 0;
  // The names in a folder (without "." and ".."), in UTF-8, in the system's
  // order: opening it, reading it to the end and closing it. False when any
  // of these fails; `names` then holds what was read before.
  virtual bool ListFolder(const char* folder, std::vector<std::string>& names) = 0;
  // The full name of the existing file or folder a name leads to, every
  // symbolic link followed (POSIX realpath; on Windows the name opened and
  // its final path asked). ENOENT (or ENOTDIR) when nothing is there.
  virtual bool RealPath(const char* name, std::string& resolved) = 0;
  // The full, lexically normalised name of `name` (not empty): a relative
  // name joined to the current folder, which is all this asks of the system
  // (POSIX getcwd; on Windows GetFullPathNameW, which also knows the current
  // folder of each drive).
  virtual bool FullPath(const char* name, std::string& full) = 0;
  // Makes `folder` the current folder that relative names are resolved against.
  virtual bool SetCurrentFolder(const char* folder) = 0;
  // Makes a new folder (the folder it is in must exist); EEXIST when a file
  // or folder of that name is there. POSIX mkdir; CreateDirectoryW.
  virtual bool MakeFolder(const char* folder) = 0;
  // Creates a new empty file of a unique name in `folder`, its name starting
  // with `prefix` (OsTemp.h says the form of the name), and leaves it closed:
  // on POSIX mkstemp and close, on Windows GetTempFileNameW.
  virtual bool MakeTempFile(const char* folder, const char* prefix, std::string& name) = 0;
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
  bool Writable(int fd, bool& writable) override { return target_->Writable(fd, writable); }
  int Wait(int fd, bool forWriting, int milliseconds) override { return target_->Wait(fd, forWriting, milliseconds); }
  bool SetOwner(int fd, int64_t owner, int64_t group) override { return target_->SetOwner(fd, owner, group); }
  bool SetPermissions(int fd, unsigned permissions) override { return target_->SetPermissions(fd, permissions); }
  bool Lock(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) override {
    return target_->Lock(fd, offset, length, exclusive, wait);
  }
  bool Unlock(int fd, uint64_t offset, uint64_t length) override { return target_->Unlock(fd, offset, length); }
  bool PathStatus(const char* name, FileStatus& status) override { return target_->PathStatus(name, status); }
  bool Remove(const char* name) override { return target_->Remove(name); }
  bool Rename(const char* from, const char* to) override { return target_->Rename(from, to); }
  bool Replace(const char* from, const char* to, const char* backup, bool& backedUp) override {
    return target_->Replace(from, to, backup, backedUp);
  }
  bool ListFolder(const char* folder, std::vector<std::string>& names) override {
    return target_->ListFolder(folder, names);
  }
  bool RealPath(const char* name, std::string& resolved) override { return target_->RealPath(name, resolved); }
  bool FullPath(const char* name, std::string& full) override { return target_->FullPath(name, full); }
  bool SetCurrentFolder(const char* folder) override { return target_->SetCurrentFolder(folder); }
  bool MakeFolder(const char* folder) override { return target_->MakeFolder(folder); }
  bool MakeTempFile(const char* folder, const char* prefix, std::string& name) override {
    return target_->MakeTempFile(folder, prefix, name);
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
