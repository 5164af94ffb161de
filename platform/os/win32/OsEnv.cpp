#include "OsEnv.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Errors.h"
#include "Handles.h"
#include "StreamWatch.h"
#include "Wide.h"

// windows.h names Win32 calls of these names.
#undef ReplaceFile

namespace os {

namespace {

using win32::FailFromLastError;
using win32::OpenHandle;

// Every program may go on reading, writing, renaming and deleting a file we
// hold open, as on POSIX; region locks are what keeps others out.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ReadFile and WriteFile take 32-bit counts: larger transfers go in pieces.
constexpr int64_t kLargestPiece = 1 << 30;

// Another program may hold a file open without letting others replace it (an
// editor, a virus scanner looking at a new file): a rename or replacement is
// tried again for about a second before it gives up.
constexpr int kMoveTries = 20;
constexpr DWORD kPauseBetweenTries = 50;  // milliseconds
// How often a wait for data in a pipe looks at it.
constexpr DWORD kPipeLookMilliseconds = 10;

DWORD Disposition(const OpenMode& mode) {
  if (!mode.write) return OPEN_EXISTING;
  if (mode.create && mode.exclusive) return CREATE_NEW;
  if (mode.create) return mode.truncate ? CREATE_ALWAYS : OPEN_ALWAYS;
  return mode.truncate ? TRUNCATE_EXISTING : OPEN_EXISTING;
}

bool Handle(int fd, OpenHandle& open) { return win32::FindHandle(fd, open); }

// The position of the handle's file pointer, or -1.
int64_t Position(HANDLE handle) {
  LARGE_INTEGER zero{}, position{};
  return ::SetFilePointerEx(handle, zero, &position, FILE_CURRENT) ? position.QuadPart : -1;
}

bool MoveTo(HANDLE handle, int64_t position, DWORD origin, int64_t* result = nullptr) {
  LARGE_INTEGER distance{}, moved{};
  distance.QuadPart = position;
  if (!::SetFilePointerEx(handle, distance, &moved, origin)) return FailFromLastError();
  if (result != nullptr) *result = moved.QuadPart;
  return true;
}

// A pipe whose writer has gone, or a read at the end, is the end of the data.
bool EndOfData(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF; }

int64_t ReadOnce(HANDLE handle, void* buffer, int64_t count) {
  DWORD got = 0;
  if (::ReadFile(handle, buffer, static_cast<DWORD>(std::min(count, kLargestPiece)), &got, nullptr)) return got;
  if (EndOfData(::GetLastError())) return 0;
  FailFromLastError();
  return -1;
}

int64_t WriteOnce(HANDLE handle, const void* buffer, int64_t count) {
  DWORD wrote = 0;
  if (!::WriteFile(handle, buffer, static_cast<DWORD>(std::min(count, kLargestPiece)), &wrote, nullptr)) {
    FailFromLastError();
    return -1;
  }
  if (wrote == 0 && count > 0) {
    win32::SetLastErrorAndErrno(ERROR_DISK_FULL);
    return -1;
  }
  return wrote;
}

// The bytes waiting in a pipe: 0 when none, -1 when the writer has gone (or
// the pipe failed: the read reports it).
int64_t Waiting(HANDLE pipe) {
  DWORD available = 0;
  if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return -1;
  return available;
}

// Runs a positioned transfer and puts the file pointer back where it was,
// as pread and pwrite leave the descriptor's position alone.
template <class Transfer>
int64_t AtOffset(int fd, int64_t offset, Transfer transfer) {
  OpenHandle open;
  if (!Handle(fd, open)) return -1;
  const int64_t saved = Position(open.handle);
  if (saved < 0 || offset < 0) {
    if (offset < 0) win32::SetLastErrorAndErrno(ERROR_NEGATIVE_SEEK);
    else FailFromLastError();
    return -1;
  }
  if (!MoveTo(open.handle, offset, FILE_BEGIN)) return -1;
  const int64_t result = transfer(open.handle);
  const DWORD error = ::GetLastError();
  const int number = errno;
  MoveTo(open.handle, saved, FILE_BEGIN);
  ::SetLastError(error);
  errno = number;
  return result;
}

bool Describe(HANDLE handle, FileStatus& status) {
  status = FileStatus{};
  const DWORD type = ::GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return FailFromLastError();
    status.pipe = type == FILE_TYPE_PIPE;
    return true;  // a console or a pipe: no identity, no size
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return FailFromLastError();
  status.identified = true;
  // FILETIME counts 100 ns steps since 1601; 11644473600 s lie before 1970.
  const uint64_t ticks = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  status.modifiedSeconds = static_cast<int64_t>(ticks / 10000000) - 11644473600;
  status.modifiedNanoseconds = static_cast<int64_t>(ticks % 10000000) * 100;
  status.device = info.dwVolumeSerialNumber;
  status.file = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.regular = !status.folder;
  if (status.regular) status.size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  return true;
}

// Opens a name only to ask what file it is (a folder too).
HANDLE OpenForQuery(const char* name) {
  return ::CreateFileW(win32::WidePath(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Windows answers a name with a part longer than file systems allow as if
// the name did not exist: such a name is too long.
bool HasOverlongPart(const std::wstring& path) {
  constexpr std::size_t kLongestPart = 255;
  std::size_t part = 0;
  for (wchar_t c : path) {
    part = (c == L'\\' || c == L'/') ? 0 : part + 1;
    if (part > kLongestPart) return true;
  }
  return false;
}

bool IsFolder(const std::wstring& name) {
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool HeldByAnotherProgram(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Runs `move` until it succeeds, fails for another reason than a holder, or
// the tries are used up; false with the last error and errno of the last try.
template <class Move>
bool OutlastingHolders(Move move) {
  for (int attempt = 1;; ++attempt) {
    if (move()) return true;
    const DWORD error = ::GetLastError();
    if (!HeldByAnotherProgram(error) || attempt == kMoveTries) {
      win32::SetLastErrorAndErrno(error);
      return false;
    }
    ::Sleep(kPauseBetweenTries);
  }
}

// The bytes a lock covers. A length of 0 stands for the largest range,
// 2^63 - 1 bytes; a length that would run past the end of the 64-bit range
// is cut there. Lock and unlock compute the same region, as Windows unlocks
// only exactly the region that was locked.
struct Region {
  OVERLAPPED start{};
  DWORD lengthLow = 0;
  DWORD lengthHigh = 0;
};

bool DescribeRegion(Region& region, uint64_t offset, uint64_t length) {
  constexpr uint64_t kLargestOffset = static_cast<uint64_t>(INT64_MAX);
  if (offset > kLargestOffset) {
    win32::SetLastErrorAndErrno(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (length == 0) length = kLargestOffset;
  if (length > UINT64_MAX - offset) length = UINT64_MAX - offset;
  region.start.Offset = static_cast<DWORD>(offset);
  region.start.OffsetHigh = static_cast<DWORD>(offset >> 32);
  region.lengthLow = static_cast<DWORD>(length);
  region.lengthHigh = static_cast<DWORD>(length >> 32);
  return true;
}

// The answers of a fail-immediately request refused because another handle
// holds the region.
bool HeldElsewhere(DWORD error) { return error == ERROR_LOCK_VIOLATION || error == ERROR_LOCK_FAILED; }

// "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share\x" -> "\\server\share\x".
std::wstring WithoutLongPrefix(const std::wstring& path) {
  if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + path.substr(8);
  if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
  return path;
}

class Win32Env final : public Env {
 public:
  int Open(const char* name, const OpenMode& mode) override {
    const std::wstring path = win32::WidePath(name);
    const DWORD access = (mode.write && mode.writeOnly ? 0 : GENERIC_READ) | (mode.write ? GENERIC_WRITE : 0);
    HANDLE handle =
        ::CreateFileW(path.c_str(), access, kShareAll, nullptr, Disposition(mode), FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      // Windows refuses to open a folder as a file with "access denied".
      if (error == ERROR_ACCESS_DENIED && IsFolder(path)) {
        ::SetLastError(error);
        errno = EISDIR;
        return -1;
      }
      win32::SetLastErrorAndErrno(error);
      if (HasOverlongPart(path)) errno = ENAMETOOLONG;
      return -1;
    }
    const bool pipe = ::GetFileType(handle) == FILE_TYPE_PIPE;
    return win32::AddHandle(OpenHandle{handle, mode.write, mode.write && mode.append, mode.noWait && pipe});
  }

  bool Close(int fd) override {
    OpenHandle open;
    if (!win32::TakeHandle(fd, open)) return false;
    return ::CloseHandle(open.handle) ? true : FailFromLastError();
  }

  int Duplicate(int fd) override {
    OpenHandle open;
    if (!Handle(fd, open)) return -1;
    HANDLE process = ::GetCurrentProcess(), copy = INVALID_HANDLE_VALUE;
    if (!::DuplicateHandle(process, open.handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
      FailFromLastError();
      return -1;
    }
    open.handle = copy;
    return win32::AddHandle(open);
  }

  // A pipe opened not to wait is looked at first: a read waits for nothing.
  int64_t Read(int fd, void* buffer, int64_t count) override {
    OpenHandle open;
    if (!Handle(fd, open)) return -1;
    if (open.noWaitPipe) {
      const int64_t waiting = Waiting(open.handle);
      if (waiting == 0) {
        win32::SetLastErrorAndErrno(ERROR_NO_DATA);
        errno = EAGAIN;
        return -1;
      }
      if (waiting > 0) count = std::min(count, waiting);
    }
    return ReadOnce(open.handle, buffer, count);
  }

  int64_t ReadAt(int fd, int64_t offset, void* buffer, int64_t count) override {
    return AtOffset(fd, offset, [&](HANDLE handle) { return ReadOnce(handle, buffer, count); });
  }

  int64_t Write(int fd, const void* buffer, int64_t count) override {
    OpenHandle open;
    if (!Handle(fd, open)) return -1;
    if (open.append && !MoveTo(open.handle, 0, FILE_END)) return -1;
    return WriteOnce(open.handle, buffer, count);
  }

  int64_t WriteAt(int fd, int64_t offset, const void* buffer, int64_t count) override {
    return AtOffset(fd, offset, [&](HANDLE handle) { return WriteOnce(handle, buffer, count); });
  }

  int64_t Seek(int fd, int64_t offset, int origin) override {
    static const DWORD kOrigins[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (origin < 0 || origin > 2) {
      win32::SetLastErrorAndErrno(ERROR_INVALID_PARAMETER);
      return -1;
    }
    OpenHandle open;
    if (!Handle(fd, open)) return -1;
    int64_t position = -1;
    return MoveTo(open.handle, offset, kOrigins[origin], &position) ? position : -1;
  }

  bool SetLength(int fd, int64_t length) override {
    OpenHandle open;
    if (!Handle(fd, open)) return false;
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = length;
    return ::SetFileInformationByHandle(open.handle, FileEndOfFileInfo, &end, sizeof end) ? true
                                                                                          : FailFromLastError();
  }

  bool Sync(int fd) override {
    OpenHandle open;
    if (!Handle(fd, open)) return false;
    return ::FlushFileBuffers(open.handle) ? true : FailFromLastError();
  }

  // Windows writes a file's cache behind by itself; Sync does the rest.
  bool WriteBack(int, int64_t, int64_t, bool) override { return true; }

  bool Status(int fd, FileStatus& status) override {
    OpenHandle open;
    return Handle(fd, open) && Describe(open.handle, status);
  }

  // A pipe is looked at until data or its end is there; a write to a pipe
  // cannot be waited for (its room cannot be asked), nor can anything else.
  int Wait(int fd, bool forWriting, int milliseconds) override {
    OpenHandle open;
    if (fd < 0 || forWriting || !Handle(fd, open) || !open.noWaitPipe) {
      if (fd < 0) ::Sleep(static_cast<DWORD>(milliseconds));
      return fd < 0 ? 0 : 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      if (Waiting(open.handle) != 0) return 1;
      if (std::chrono::steady_clock::now() >= deadline) return 0;
      ::Sleep(kPipeLookMilliseconds);
    }
  }

  bool Writable(int fd, bool& writable) override {
    OpenHandle open;
    if (!Handle(fd, open)) return false;
    writable = open.write;
    return true;
  }

  // The security descriptor of a replaced file is kept by ReplaceFileW.
  bool SetOwner(int, int64_t, int64_t) override { return true; }
  bool SetPermissions(int, unsigned) override { return true; }

  bool Lock(int fd, uint64_t offset, uint64_t length, bool exclusive, bool wait) override {
    OpenHandle open;
    Region region;
    if (!Handle(fd, open) || !DescribeRegion(region, offset, length)) return false;
    const DWORD flags = (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (::LockFileEx(open.handle, flags, 0, region.lengthLow, region.lengthHigh, &region.start)) return true;
    const DWORD error = ::GetLastError();
    win32::SetLastErrorAndErrno(error);
    if (!wait && HeldElsewhere(error)) errno = EAGAIN;
    return false;
  }

  bool Unlock(int fd, uint64_t offset, uint64_t length) override {
    OpenHandle open;
    Region region;
    if (!Handle(fd, open) || !DescribeRegion(region, offset, length)) return false;
    if (::UnlockFileEx(open.handle, 0, region.lengthLow, region.lengthHigh, &region.start)) return true;
    return FailFromLastError();
  }

  bool PathStatus(const char* name, FileStatus& status) override {
    HANDLE file = OpenForQuery(name);
    if (file == INVALID_HANDLE_VALUE) return FailFromLastError();
    const bool described = Describe(file, status);
    ::CloseHandle(file);
    return described;
  }

  bool Remove(const char* name) override {
    return ::DeleteFileW(win32::WidePath(name).c_str()) ? true : FailFromLastError();
  }

  bool Rename(const char* from, const char* to) override {
    const std::wstring source = win32::WidePath(from), destination = win32::WidePath(to);
    return OutlastingHolders([&] {
      return ::MoveFileExW(source.c_str(), destination.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
  }

  // ReplaceFileW keeps the replaced file's security descriptor and
  // attributes. Given a backup name it never leaves the target missing: on
  // the one failure that leaves the old file under the backup name, it is
  // moved back.
  bool Replace(const char* from, const char* to, const char* backup, bool& backedUp) override {
    backedUp = false;
    const std::wstring replacement = win32::WidePath(from), replaced = win32::WidePath(to);
    const std::wstring kept = backup != nullptr ? win32::WidePath(backup) : replacement + L".old";
    const bool replacedNow = OutlastingHolders([&] {
      return ::ReplaceFileW(replaced.c_str(), replacement.c_str(), kept.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                            nullptr, nullptr) != 0;
    });
    if (!replacedNow) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        ::MoveFileExW(kept.c_str(), replaced.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      win32::SetLastErrorAndErrno(error);
      return false;
    }
    if (backup != nullptr) backedUp = true;
    else ::DeleteFileW(kept.c_str());
    return true;
  }

  bool ListFolder(const char* folder, std::vector<std::string>& names) override {
    names.clear();
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAW entry;
    HANDLE search = ::FindFirstFileExW(win32::WidePath(pattern.c_str()).c_str(), FindExInfoBasic, &entry,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
      // A drive's root that holds nothing has not even "." and "..".
      if (::GetLastError() == ERROR_FILE_NOT_FOUND) return true;
      return FailFromLastError();
    }
    do {
      const std::wstring name = entry.cFileName;
      if (name != L"." && name != L"..") names.push_back(win32::Utf8(name.c_str()));
    } while (::FindNextFileW(search, &entry));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error == ERROR_NO_MORE_FILES) return true;
    win32::SetLastErrorAndErrno(error);
    return false;
  }

  bool RealPath(const char* name, std::string& resolved) override {
    HANDLE file = OpenForQuery(name);
    if (file == INVALID_HANDLE_VALUE) return FailFromLastError();
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    if (length >= final.size()) {
      final.resize(length);
      length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    }
    const DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (length == 0 || length >= final.size()) {
      win32::SetLastErrorAndErrno(length == 0 ? error : ERROR_FILENAME_EXCED_RANGE);
      return false;
    }
    final.resize(length);
    resolved = win32::Utf8(WithoutLongPrefix(final).c_str());
    return true;
  }

  bool FullPath(const char* name, std::string& full) override {
    if (*name == '\0') {
      win32::SetLastErrorAndErrno(ERROR_INVALID_NAME);
      return false;
    }
    const std::wstring wide = win32::Wide(name);
    std::wstring result(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(result.size()), result.data(), nullptr);
      if (length == 0) return FailFromLastError();
      if (length < result.size()) {
        full = win32::Utf8(result.data(), length);
        return true;
      }
      result.resize(length);  // the answer needs this many characters, its end included
    }
  }

  bool SetCurrentFolder(const char* folder) override {
    return ::SetCurrentDirectoryW(win32::WidePath(folder).c_str()) ? true : FailFromLastError();
  }

  bool MakeFolder(const char* folder) override {
    return ::CreateDirectoryW(win32::WidePath(folder).c_str(), nullptr) ? true : FailFromLastError();
  }

  bool MakeTempFile(const char* folder, const char* prefix, std::string& name) override {
    if (*folder == '\0') {
      win32::SetLastErrorAndErrno(ERROR_PATH_NOT_FOUND);
      return false;
    }
    wchar_t result[MAX_PATH];
    const std::wstring wideFolder = win32::Wide(folder);
    const std::wstring widePrefix = win32::Wide(prefix != nullptr ? prefix : "");
    if (::GetTempFileNameW(wideFolder.c_str(), widePrefix.c_str(), 0, result) == 0) return FailFromLastError();
    name = win32::Utf8(result);
    return true;
  }
};

}  // namespace

Env* SystemEnv() {
  static Win32Env env;
  return &env;
}

namespace internal {

// A helper thread that asks the stop check while a write to a pipe blocks,
// and cancels the write (CancelSynchronousIo) once it says stop.
struct StreamWatch::Helper {
  HANDLE writer = nullptr;  // the thread that writes
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread thread;

  void Watch(const StopCheck& stop) {
    std::unique_lock<std::mutex> hold(mutex);
    bool stopping = false;
    while (!done) {
      // Once stopping, the cancel is repeated until the write has ended: it
      // may have come just before the write began.
      const auto pause = std::chrono::milliseconds(stopping ? kPipeLookMilliseconds : kStopCheckMilliseconds);
      if (ended.wait_for(hold, pause, [&] { return done; })) break;
      hold.unlock();
      stopping = stopping || stop();
      if (stopping) ::CancelSynchronousIo(writer);
      hold.lock();
    }
  }
};

StreamWatch::StreamWatch(int fd, const StopCheck& stop) {
  OpenHandle open;
  if (!stop || !win32::FindHandle(fd, open) || ::GetFileType(open.handle) != FILE_TYPE_PIPE) return;
  auto helper = std::make_unique<Helper>();
  if (!::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(), &helper->writer, 0,
                         FALSE, DUPLICATE_SAME_ACCESS))
    return;
  Helper* watching = helper.get();
  helper->thread = std::thread([watching, &stop] { watching->Watch(stop); });
  helper_ = std::move(helper);
}

StreamWatch::~StreamWatch() {
  if (!helper_) return;
  {
    std::lock_guard<std::mutex> hold(helper_->mutex);
    helper_->done = true;
  }
  helper_->ended.notify_all();
  helper_->thread.join();
  ::CloseHandle(helper_->writer);
}

}  // namespace internal

}  // namespace os
