/*
 * Keeps one window of a file in memory and serves sequential reads, line reads and writes from it.
 * The buffer mirrors the file from buffer_start_, with valid_ bytes filled, index_ as the logical
 * position and clean_ false while bytes may still be pending. Sync writes the window out or loads
 * it, and it loads from wherever the descriptor stands, so a jump means writing, moving the
 * descriptor, then loading. Opening ends in StartOnDescriptor, which also sets up the base class's
 * locks; Close undoes both. ReadFrom and WriteTo bypass the window after writing out what is
 * pending.
 */
#include "ZdIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "OsError.h"
#include "OsFile.h"
#include "ZdException.h"

namespace {

constexpr const char* kModule = "ZdIO";

struct Reason {
  int error_code;
  const char* text;
};

// A linear search over a short table of literals; a number that is not listed gets the general
// text, so the result is never null and needs no freeing.
const char* OpenErrorReason(int error_code) {
  static const Reason kReasons[] = {
      {ENOENT, "No such file or directory."}, {EMFILE, "Too many open files."},
      {ENFILE, "Too many open files."},       {EACCES, "Permission denied."},
      {EPERM, "Permission denied."},          {EINVAL, "Invalid access code."},
      {ENAMETOOLONG, "File name too long."},
  };
  for (const Reason& reason : kReasons)
    if (reason.error_code == error_code) return reason.text;
  return "Unknown error.";
}

// Returns a std::string where OpenErrorReason returns a literal, because the EBADF text is built
// with the handle: descriptor 7 gives "Bad file handle (7)".
std::string SeekErrorReason(int error_code, int fd) {
  switch (error_code) {
    case EBADF:
      return "Bad file handle (" + std::to_string(fd) + ")";
    case EINVAL:
      return "Invalid argument";
    case ESPIPE:
      return "Illegal seek on device";
    default:
      return "Unknown error";
  }
}

// A file another program holds open (Windows) is named as such, not as a
// permission to look into.
const char* OpenFailure(int error_code) {
  return os::FileInUse(error_code) ? "The file is in use by another program." : OpenErrorReason(error_code);
}

}  // namespace

// A null name is printed as an empty one, since a std::string must not be built from a null
// pointer. The error number is an argument, not read from errno here, because calls made after the
// failure may have changed errno.
void ZdThrowFileOpenError(const char* file_name, const char* action, int error_code) {
  std::string message = std::string("Error in ") + action + " file '" + (file_name ? file_name : "") + "'.  " +
                        OpenFailure(error_code);
  throw ZdFileOpenFailedException(message.c_str());
}

// ---- life cycle ----------------------------------------------------------------------------

ZdIO::ZdIO() { buffer_ = ZdAllocate(static_cast<int32_t>(capacity_)); }

// Delegating to ZdIO() completes the object before Open runs, so when Open throws, the destructor
// still runs and frees the buffer. The copy constructor relies on the same rule.
ZdIO::ZdIO(const char* file_name, uint32_t flags) : ZdIO() {
  ZdCallPath("Constructor(char * sFile...)", kModule, [&] { Open(file_name, flags); });
}

ZdIO::ZdIO(const ZdIO& other) : ZdIO() {
  ZdCallPath("Copy constructor()", kModule, [&] { Copy(other); });
}

ZdIO::~ZdIO() {
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; callers who need the result call Close.
  }
  // Freed only after Close, whose Sync may still have to write from this block.
  delete[] buffer_;
}

// Makes this object a second, independent opening of the other's file, by name, with its own
// descriptor, buffer and position. Locks and the read limit are not taken over. An object started
// by OpenDescriptor is copied the same way, so its file_name_ must then be a name that can be
// opened.
void ZdIO::Copy(const ZdIO& other) {
  ZdCallPath("Copy()", kModule, [&] {
    if (&other == this) return;
    Close();
    // Done while this object is closed, so only the block is exchanged and nothing has to be
    // reloaded.
    SetBufferSize(other.capacity_);
    if (other.file_name_.GetIsEmpty()) return;
    // The copy opens the same file without truncating it again: that would
    // destroy what the other object has written.
    Open(other.file_name_.GetCString(), other.flags_ & ~ZDIO_OPEN_TRUNCATE);
    // Puts back the truncate bit masked out for Open, so that GetFlags reports the same value for
    // both objects. The Seek that follows also overrides the end position an append flag has just
    // set.
    flags_ = other.flags_;
    Seek(other.GetPosition(), 0);
  });
}

void ZdIO::Open(const char* file_name, uint32_t flags) {
  ZdCallPath("Open", kModule, [&] {
    // Both arguments are checked before Close, so a bad call leaves the file that is open now
    // untouched. From Close onwards the former file is gone, even if the new one cannot be opened.
    if (file_name == nullptr) ThrowZdException("Null pointer to filename", kModule);
    if ((flags & (ZDIO_OPEN_READ | ZDIO_OPEN_WRITE)) == 0) ThrowZdException("Invalid file flags", kModule);
    ZdString name(file_name);  // the name may be this object's own
    Close();
    flags_ = flags;
    file_name_ = name;
    os::OpenMode mode;
    mode.write = (flags & ZDIO_OPEN_WRITE) != 0;
    mode.create = (flags & ZDIO_OPEN_CREATE) != 0;
    mode.truncate = (flags & ZDIO_OPEN_TRUNCATE) != 0;
    mode.append = (flags & ZDIO_OPEN_APPEND) != 0;
    fd_ = os::OpenFile(file_name_.GetCString(), mode);
    if (fd_ < 0) ZdThrowFileOpenError(file_name_.GetCString(), "opening", errno);
    owns_descriptor_ = true;
    StartOnDescriptor(mode.write && mode.append);
  });
}

// Shares the steps of Open but leaves owns_descriptor_ false, which keeps Close and a failed start
// from closing the caller's descriptor. The descriptor must be readable and seekable even for
// write-only flags, because starting loads the buffer from it. Without append, the logical
// position begins where the caller left the descriptor, not at 0.
void ZdIO::OpenDescriptor(int fd, const char* file_name, uint32_t flags) {
  ZdCallPath("OpenDescriptor", kModule, [&] {
    if (file_name == nullptr) ThrowZdException("Null pointer to filename", kModule);
    if ((flags & (ZDIO_OPEN_READ | ZDIO_OPEN_WRITE)) == 0) ThrowZdException("Invalid file flags", kModule);
    ZdString name(file_name);
    Close();
    flags_ = flags;
    file_name_ = name;
    fd_ = fd;
    owns_descriptor_ = false;
    StartOnDescriptor((flags & ZDIO_OPEN_WRITE) != 0 && (flags & ZDIO_OPEN_APPEND) != 0);
  });
}

// Expects fd_, flags_, file_name_ and owns_descriptor_ to be set. The descriptor is moved first
// because Sync loads from its position, and the buffer state is reset before Sync so that nothing
// left from an earlier file counts as pending. SetupBaseLock needs fd_, since CreateLock binds
// each lock to it.
void ZdIO::StartOnDescriptor(bool append) {
  try {
    if (append) MoveDescriptor(os::FileSize(fd_));
    if (buffer_ == nullptr) buffer_ = ZdAllocate(static_cast<int32_t>(capacity_));
    clean_ = true;
    index_ = valid_ = 0;
    buffer_start_ = 0;
    SetupBaseLock();
    Sync(true);
  } catch (...) {
    // A start that fails halfway leaves the object closed: locks go while the descriptor is still
    // valid, and fd_ becomes -1 so that a later Close does not close the same number twice.
    DeleteLocks();
    if (owns_descriptor_) os::CloseFile(fd_);
    fd_ = -1;
    throw;
  }
}

// Pending bytes are written while the object still holds its locks: where
// locks are mandatory (Windows) another program may take a region the moment
// it is released.
void ZdIO::Close() {
  ZdCallPath("Close()", kModule, [&] {
    if (fd_ == -1) return DeleteLocks();
    int fd = fd_;
    // Returns the object to its closed state on both the failing and the normal path. flags_, the
    // buffer block and the read limit stay, so the object can be opened again.
    auto forget = [&] {
      fd_ = -1;
      file_name_.Clear();
      index_ = valid_ = 0;
      buffer_start_ = 0;
      clean_ = true;
    };
    try {
      Sync(false);
    } catch (...) {
      // The pending bytes could not be written, but locks and descriptor are still given up before
      // the error goes on; otherwise both would stay held by an object the caller believes closed.
      DeleteLocks();
      if (owns_descriptor_) os::CloseFile(fd);
      forget();
      throw;
    }
    DeleteLocks();
    bool closed = !owns_descriptor_ || os::CloseFile(fd);
    // The name is copied because forget clears file_name_ and the message below still needs it.
    ZdString name(file_name_);
    forget();
    if (!closed) ThrowZdSystemException("Could not close file \"%s\" -- ", false, kModule, name.GetCString());
  });
}

// ---- the buffer ------------------------------------------------------------------------------

void ZdIO::Sync(bool reload) {
  if (!clean_) {
    if (valid_ > 0) {
      // The whole window is written from its start, not only the changed bytes, so the bytes
      // around a change must be real file content. The -1 makes a failed seek and a failed write
      // share one error.
      int64_t written = -1;
      if (os::SeekFile(fd_, buffer_start_, 0) >= 0) written = os::WriteFile(fd_, buffer_, valid_);
      if (written < 0)
        ThrowZdException("Unable to write %ld bytes at offset %ld of file \"%s\"", kModule, static_cast<long>(valid_),
                         static_cast<long>(buffer_start_), file_name_.GetCString());
      if (written < valid_)
        ThrowZdException("Only able to write %d bytes of %ld bytes at offset %ld of file \"%s\"", kModule,
                         static_cast<int>(written), static_cast<long>(valid_), static_cast<long>(buffer_start_),
                         file_name_.GetCString());
    }
    // Reached only after a complete write; an error above leaves clean_ false, so the bytes still
    // count as pending.
    clean_ = true;
  }
  if (!reload) return;
  // A seek by 0 from the current position moves nothing and returns where the descriptor stands.
  // If that fails, the read is not tried.
  int64_t start = os::SeekFile(fd_, 0, 1);
  int64_t read = start < 0 ? -1 : os::ReadFile(fd_, buffer_, capacity_);
  if (read < 0)
    ThrowZdException("Unable to read %ld bytes at offset %ld of file \"%s\"", kModule, static_cast<long>(capacity_),
                     static_cast<long>(buffer_start_), file_name_.GetCString());
  buffer_start_ = start;
  valid_ = static_cast<int32_t>(read);
  index_ = 0;
  // The end of the load is compared, not its start. With a limit of 10000 and a buffer of 8000,
  // the first load ends at 8000 and passes; a second one passes if the file ends at 10000 and
  // throws if it brings even one byte more.
  if (read_limit_ > 0 && (buffer_start_ + valid_ > read_limit_ || !PositionAdvanced(start + read))) {
    valid_ = 0;  // nothing past the limit is handed out
    ThrowZdException("File \"%s\" is larger than %lld bytes, more than a file of its kind may hold.", kModule,
                     file_name_.GetCString(), static_cast<long long>(read_limit_));
  }
}

// A device that hands out bytes without keeping a position (an endless one
// such as /dev/zero) cannot be measured against a read limit.
bool ZdIO::PositionAdvanced(int64_t expected) const {
  return os::SeekFile(fd_, 0, 1) == expected;
}

void ZdIO::MoveDescriptor(int64_t position) {
  if (os::SeekFile(fd_, position, 0) < 0) {
    std::string reason = SeekErrorReason(errno, fd_);
    ThrowZdException("Error: %s, in repositioning file \"%s\" to byte %ld ", kModule, reason.c_str(),
                     file_name_.GetCString(), static_cast<long>(position));
  }
}

void ZdIO::CheckReadable() const {
  if ((flags_ & ZDIO_OPEN_READ) == 0) ThrowZdException("Attempt to read from a write-only file", kModule);
  if (fd_ == -1) ThrowZdException("Cannot read from unopened file.", kModule);
}

// Copies from the window and reloads it whenever the request wants more than is left. A read of
// 9000 bytes at the start of a 10000 byte file takes 8000, loads the remaining 2000 and takes 1000
// of them. At the end of the file a reload yields valid_ 0, which ends the loop with a short
// count.
int32_t ZdIO::Read(void* buffer, int32_t count, bool must_read_all) {
  return ZdCallPath("Read", kModule, [&] {
    CheckReadable();
    if (count < 0) ThrowZdException("Invalid request to read %d bytes", kModule, static_cast<int>(count));
    char* out = static_cast<char*>(buffer);
    int32_t copied = 0;
    // index_ > valid_ only after a seek past the data: nothing to read there.
    while (copied < count && valid_ > 0 && index_ <= valid_) {
      int32_t available = valid_ - index_;
      int32_t wanted = count - copied;
      int32_t taken = std::min(available, wanted);
      std::memcpy(out + copied, buffer_ + index_, static_cast<size_t>(taken));
      index_ += taken;
      copied += taken;
      // When the request takes exactly what is left, no reload happens; index_ then equals valid_
      // and the next read starts with an empty copy and a reload.
      if (wanted > available) Sync(true);
    }
    // By now the bytes that were found are in the caller's memory and the position has moved past
    // them, so a caller that catches this must seek back to try again.
    if (copied < count && must_read_all)
      ThrowZdException("Unable to perform a required read at offset %ld of \"%s\"", kModule,
                       static_cast<long>(GetPosition()), file_name_.GetCString());
    return copied;
  });
}

// Stores bytes up to and including the first LF or CR and returns their number, without adding a
// terminating zero. The result lacks a line end when `limit` or the end of the file comes first,
// and 0 means nothing was stored. A line that crosses the window's end is put together from
// several passes.
uint32_t ZdIO::ReadLineBytes(char* out, uint32_t limit) {
  return ZdCallPath("Read", kModule, [&] {
    CheckReadable();
    uint32_t stored = 0;
    while (stored < limit && valid_ > 0 && index_ <= valid_) {
      if (index_ == valid_) {
        Sync(true);
        continue;
      }
      uint32_t scan = std::min(static_cast<uint32_t>(valid_ - index_), limit - stored);
      const char* from = buffer_ + index_;
      const void* line_feed = std::memchr(from, '\n', scan);
      if (line_feed != nullptr) scan = static_cast<uint32_t>(static_cast<const char*>(line_feed) - from) + 1;
      // Searching only up to the LF finds whichever comes first. For "ab", CR, LF the first search
      // gives 4 bytes and this one cuts them to 3, so the LF stays in the buffer for the next
      // call.
      const void* carriage_return = std::memchr(from, '\r', scan);
      if (carriage_return != nullptr)
        scan = static_cast<uint32_t>(static_cast<const char*>(carriage_return) - from) + 1;
      std::memcpy(out + stored, from, scan);
      index_ += static_cast<int32_t>(scan);
      stored += scan;
      if (line_feed != nullptr || carriage_return != nullptr) break;
    }
    return stored;
  });
}

// Stores into the window and writes it out only when it is full. Writing 10000 bytes to an empty
// file fills 8000, syncs, and leaves 2000 pending with index_ and valid_ both at 2000.
void ZdIO::Write(const void* buffer, int32_t count) {
  ZdCallPath("Write()", kModule, [&] {
    if ((flags_ & ZDIO_OPEN_WRITE) == 0) ThrowZdException("Attempt to write to a read-only file", kModule);
    if (fd_ == -1) ThrowZdException("Cannot write to unopened file.", kModule);
    if (count < 0) ThrowZdException("Invalid request to write %d bytes", kModule, static_cast<int>(count));
    const char* in = static_cast<const char*>(buffer);
    int32_t left = count;
    while (left > 0) {
      clean_ = false;
      if (index_ > valid_) {  // after a seek past the data: the gap reads as zeros
        std::memset(buffer_ + valid_, 0, static_cast<size_t>(index_ - valid_));
        valid_ = index_;
      }
      // Can be 0 when the position is at the end of a full window; that pass stores nothing,
      // writes the window out and loads the next. A write that exactly fills the room also takes
      // the path below, so it is synced at once.
      int32_t room = static_cast<int32_t>(capacity_) - index_;
      if (left < room) {
        std::memcpy(buffer_ + index_, in, static_cast<size_t>(left));
        index_ += left;
        valid_ = std::max(valid_, index_);
        return;
      }
      std::memcpy(buffer_ + index_, in, static_cast<size_t>(room));
      in += room;
      left -= room;
      index_ = valid_ = static_cast<int32_t>(capacity_);
      // The following part of the file is loaded before more is stored, because a later Sync
      // writes everything up to valid_ and must not lose existing bytes behind the new ones.
      Sync(true);
    }
  });
}

void ZdIO::Seek(int64_t offset, int origin) {
  ZdCallPath("Seek()", kModule, [&] {
    if (origin < 0 || origin > 2) ThrowZdException("Invalid seek operation", kModule);
    if (origin != 2) {
      int64_t target = origin == 0 ? offset : GetPosition() + offset;
      // A clean window can only be entered up to its loaded bytes, since what follows must come
      // from the file. A window with pending bytes can be entered up to its capacity: with 100
      // valid bytes, a seek to 500 just sets index_, and the next write zeroes bytes 100 to 499.
      int64_t buffered_end = buffer_start_ + (clean_ ? valid_ : static_cast<int64_t>(capacity_));
      if (target >= buffer_start_ && target <= buffered_end) {
        index_ = static_cast<int32_t>(target - buffer_start_);
        return;
      }
      offset = target;
    }
    // Pending bytes go out before the move; for origin 2 they may also lengthen the file and so
    // shift the end the offset counts from.
    Sync(false);
    if (os::SeekFile(fd_, offset, origin == 2 ? 2 : 0) < 0) {
      std::string reason = SeekErrorReason(errno, fd_);
      ThrowZdException("Error: %s, in repositioning file \"%s\" to byte %ld ", kModule, reason.c_str(),
                       file_name_.GetCString(), static_cast<long>(offset));
    }
    Sync(true);
  });
}

// Writes pending bytes and loads again from the logical position, even if nothing was pending, so
// changes made to the file by others show up too. With buffer_start_ 8000 and index_ 500 the
// window afterwards starts at 8500 with index_ 0, and GetPosition is unchanged.
void ZdIO::Flush() {
  if (fd_ == -1) return;
  int64_t position = GetPosition();
  Sync(false);
  MoveDescriptor(position);
  Sync(true);
}

void ZdIO::FlushToDisk() {
  ZdCallPath("FlushToDisk()", kModule, [&] {
    if (fd_ == -1) ThrowZdException("Cannot flush unopened file.", kModule);
    Flush();
    if (!os::SyncFile(fd_))
      ThrowZdSystemException("Unable to flush file \"%s\" to disk -- ", false, kModule, file_name_.GetCString());
  });
}

// Asks the file itself, so bytes pending beyond its end are not counted until a Sync. A size that
// cannot be determined is reported as 0.
int64_t ZdIO::GetLength() const {
  if (fd_ == -1) return 0;
  int64_t size = os::FileSize(fd_);
  return size < 0 ? 0 : size;
}

bool ZdIO::GetIsEOF() const {
  if (fd_ == -1) ThrowZdException("Cannot check for EOF on unopened file.", kModule);
  return GetPosition() >= GetLength();
}

// Afterwards the logical position is 0. Pending bytes are written first so that they count in the
// length: a file of 10000 bytes cut by 3000 keeps 7000.
void ZdIO::Truncate(int64_t count) {
  ZdCallPath("Truncate()", kModule, [&] {
    if (fd_ != -1) Sync(false);
    if ((flags_ & ZDIO_OPEN_WRITE) == 0 || fd_ == -1)
      ThrowZdException("Attempt to truncate file \"%s\" without write permission.", kModule, file_name_.GetCString());
    int64_t length = GetLength();
    if (count < 0 || length < count)
      ThrowZdException("Attempt to truncate %lld bytes from a file which is %lld bytes long", kModule,
                       static_cast<long long>(count), static_cast<long long>(length));
    int64_t new_length = count == 0 ? 0 : length - count;
    if (!os::SetFileLength(fd_, new_length))
      ThrowZdException("Win32 Error : %s", kModule, os::ErrorText(os::LastErrorCode()).c_str());
    // Drops what the window holds beyond the new end. With 7000 bytes kept, a window of 8000 from
    // offset 0 shrinks to 7000, and one starting at 8000 becomes empty instead of getting a
    // negative count.
    if (buffer_start_ + valid_ > new_length) valid_ = static_cast<int32_t>(std::max<int64_t>(0, new_length - buffer_start_));
    if (index_ > valid_) index_ = valid_;
    MoveDescriptor(buffer_start_ + valid_);  // where the next buffer load continues
    Seek(0, 0);
  });
}

// Sizes outside the range are clamped, so 100 gives 8000. An open file keeps its logical position:
// pending bytes are written from the old block, then the new one is loaded from that position. The
// new block is obtained before the old is deleted, so an exception from ZdAllocate leaves the
// object usable.
void ZdIO::SetBufferSize(uint32_t size) {
  ZdCallPath("SetBufferSize()", kModule, [&] {
    uint32_t capacity = std::clamp(size, kDefaultBufferSize, kMaxBufferSize);
    if (capacity == capacity_ && buffer_ != nullptr) return;
    int64_t position = GetPosition();
    if (fd_ != -1) Sync(false);
    char* block = ZdAllocate(static_cast<int32_t>(capacity));
    delete[] buffer_;
    buffer_ = block;
    capacity_ = capacity;
    index_ = valid_ = 0;
    clean_ = true;
    buffer_start_ = 0;
    if (fd_ == -1) return;
    MoveDescriptor(position);
    Sync(true);
  });
}

// ---- positioned I/O --------------------------------------------------------------------------

namespace {

// Offsets arrive unsigned but the os:: calls take signed ones; a larger value would turn negative
// in the cast.
constexpr uint64_t kLargestOffset = static_cast<uint64_t>(INT64_MAX);

}  // namespace

// Expects checked arguments and pending bytes already written. A short count is returned as it is
// unless must_read_all is set. The read limit is not applied here; it belongs to buffer loads.
int32_t ZdIO::PositionedRead(int64_t offset, void* buffer, int32_t count, bool must_read_all) {
  return ZdCallPath("PositionedRead()", kModule, [&] {
    int64_t read = os::ReadFileAt(fd_, offset, buffer, count);
    if (read < 0)
      ThrowZdSystemException("Could not read %d bytes at %lld in file \"%s\"", false, kModule,
                             static_cast<int>(count), static_cast<long long>(offset), file_name_.GetCString());
    if (read < count && must_read_all)
      ThrowZdException("Unable to read %d bytes from position %lld of file \"%s\"; file length is %lld", kModule,
                       static_cast<int>(count), static_cast<long long>(offset), file_name_.GetCString(),
                       static_cast<long long>(GetLength()));
    return static_cast<int32_t>(read);
  });
}

int32_t ZdIO::ReadFrom(uint64_t offset, void* buffer, int32_t count, bool must_read_all) {
  return ZdCallPath("ReadFrom()", kModule, [&] {
    CheckReadable();
    if (offset > kLargestOffset || count < 0)
      ThrowZdException("Invalid positioned read of %d bytes at offset %llu", kModule, static_cast<int>(count),
                       static_cast<unsigned long long>(offset));
    Sync(false);  // pending bytes first, so the file holds every byte
    return PositionedRead(static_cast<int64_t>(offset), buffer, count, must_read_all);
  });
}

void ZdIO::WriteTo(uint64_t offset, const void* buffer, int32_t count) {
  ZdCallPath("WriteTo()", kModule, [&] {
    if ((flags_ & ZDIO_OPEN_WRITE) == 0) ThrowZdException("Attempt to write to a read-only file", kModule);
    if (fd_ == -1) ThrowZdException("Cannot write to unopened file.", kModule);
    if (offset > kLargestOffset || count < 0)
      ThrowZdException("Invalid positioned write of %d bytes at offset %llu", kModule, static_cast<int>(count),
                       static_cast<unsigned long long>(offset));
    // Without this, older pending bytes for the same place would be written later, over the ones
    // written here.
    Sync(false);
    int64_t start = static_cast<int64_t>(offset);
    if (os::WriteFileAt(fd_, start, buffer, count) < count)
      ThrowZdSystemException("Unable to write %d bytes at position %lld of file \"%s\"", false, kModule,
                             static_cast<int>(count), static_cast<long long>(start), file_name_.GetCString());
    // Keep the buffer's copy of the written bytes in step with the file.
    int64_t from = std::max(start, buffer_start_);
    int64_t to = std::min(start + count, buffer_start_ + valid_);
    if (from < to)
      std::memcpy(buffer_ + (from - buffer_start_), static_cast<const char*>(buffer) + (from - start),
                  static_cast<size_t>(to - from));
  });
}

// The caller owns the result. The lock is tied to the present fd_, which is why each opening sets
// up a new base lock and Close deletes the locks before the descriptor.
ZdIOLock* ZdIO::CreateLock(uint32_t kind, uint64_t offset, uint64_t length) {
  return new ZdOSLock(fd_, kind, offset, length);
}
