// PendingFile: the output of a run, written under a temporary name in the
// folder of the file it is to replace and put in place only by Commit, so a
// run that fails or is stopped leaves no partial output and any older file
// with that name exactly as it was.
//
// Create refuses, before anything is written, a target that may not be
// written (a read-only file, a folder), one that is not a plain file (a
// device, which a rename would replace) and a folder where no file can be
// made. Writes are gathered in one large buffer and handed to the system in
// blocks; the first failed write (a full disk) makes the file fail for good
// and Commit then returns false. Commit writes the bytes through to the disk
// and renames the file over the target (a symbolic link is followed, so the
// file it leads to is replaced); a new target gets the usual permissions of
// a new file, an existing one keeps its own. A pending file that is not
// committed is removed when it is destroyed or abandoned.
#ifndef ICD_FORMATS_CSV_PENDINGFILE_H
#define ICD_FORMATS_CSV_PENDINGFILE_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class PendingFile {
 public:
  static constexpr std::size_t kDefaultBlockSize = 1 << 20;

  explicit PendingFile(std::size_t blockSize = kDefaultBlockSize);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Makes the temporary file beside target; false (with Error) when target
  // cannot be written or the temporary file cannot be made.
  bool Create(const std::string& target);

  void Write(std::string_view bytes) {
    if (bytes.empty()) return;
    if (blockSize_ - used_ < bytes.size()) {
      WriteLarge(bytes);
      return;
    }
    std::memcpy(block_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void Put(char c) {
    if (used_ == blockSize_) Drain();
    block_[used_++] = c;
  }

  // Writes the rest and makes it durable, without putting the file in place
  // yet (so a run can finish all its files before it replaces any); false
  // (with Error) when a write or the flush failed.
  bool Finish();
  // Finishes the file when that is not done and puts it in place; false (with
  // Error) when any write, the flush or the rename failed, and then the
  // temporary file is removed and the target left as it was.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Abandon();

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::string& Target() const { return target_; }

 private:
  void WriteLarge(std::string_view bytes);
  // Hands the buffered bytes to the system.
  void Drain();
  void Fail(int errorNumber);

  std::size_t blockSize_;
  std::unique_ptr<char[]> block_;
  std::size_t used_ = 0;
  int fd_ = -1;
  std::string target_;     // the file the pending file replaces, links followed
  std::string temporary_;  // empty when there is no temporary file
  std::string error_;
};

#endif  // ICD_FORMATS_CSV_PENDINGFILE_H
