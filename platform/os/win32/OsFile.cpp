/*
 * Serves descriptor-style file calls on top of Windows handles. OpenFile registers a new handle
 * with win32::AddHandle and returns the number it gets; calls that take an fd look the handle up
 * again, and CloseFile takes it out before closing it. Transfers run through ReadAll and WriteAll,
 * either at the file pointer or through AtOffset, which moves the pointer and restores it.
 * Questions about a name read its attributes or open a short-lived handle for Describe.
 */
#include "OsFile.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "Errors.h"
#include "Handles.h"
#include "Wide.h"

namespace os {

namespace {

using win32::FailFromLastError;
using win32::OpenHandle;

// Every program may go on reading, writing, renaming and deleting a file we
// hold open, as on POSIX; region locks are what keeps others out.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ReadFile and WriteFile take 32-bit counts: larger transfers go in pieces.
constexpr int64_t kLargestPiece = 1 << 30;

// The order of the tests decides. Without write the other flags are ignored, so opening for
// reading neither creates nor empties a file. Exclusive counts only together with create and wins
// over truncate, because CREATE_NEW fails on a file that exists.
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

// The result is counted from the start of the file whatever the origin, so a move of 0 from
// FILE_END yields the file's size. It is written only on success.
bool MoveTo(HANDLE handle, int64_t position, DWORD origin, int64_t* result = nullptr) {
  LARGE_INTEGER distance{}, moved{};
  distance.QuadPart = position;
  if (!::SetFilePointerEx(handle, distance, &moved, origin)) return FailFromLastError();
  if (result != nullptr) *result = moved.QuadPart;
  return true;
}

// A pipe whose writer has gone, or a read at the end, is the end of the data.
bool EndOfData(DWORD error) { return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF; }

// Loops because a pipe may deliver less than was asked. With full pieces, 2.5 GiB is read as 1, 1
// and 0.5 GiB. An error after the first bytes still returns the bytes read so far; -1 means that
// nothing was read.
int64_t ReadAll(HANDLE handle, void* buffer, int64_t count) {
  char* bytes = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min(count - done, kLargestPiece));
    if (!::ReadFile(handle, bytes + done, want, &got, nullptr)) {
      if (EndOfData(::GetLastError())) break;
      FailFromLastError();
      return done > 0 ? done : -1;
    }
    // A disk file reports its end as a successful read of 0 bytes; without this test the loop
    // would not finish.
    if (got == 0) break;
    done += got;
  }
  return done;
}

int64_t WriteAll(HANDLE handle, const void* buffer, int64_t count) {
  const char* bytes = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min(count - done, kLargestPiece));
    if (!::WriteFile(handle, bytes + done, want, &wrote, nullptr)) {
      FailFromLastError();
      return done > 0 ? done : -1;
    }
    // A write that succeeds but moves nothing would repeat forever, so it is reported as a full
    // disk.
    if (wrote == 0) {
      win32::SetLastErrorAndErrno(ERROR_DISK_FULL);
      return done > 0 ? done : -1;
    }
    done += wrote;
  }
  return done;
}

// Runs a positioned transfer and puts the file pointer back where it was,
// as pread and pwrite leave the descriptor's position alone.
template <class Transfer>
int64_t AtOffset(int fd, int64_t offset, Transfer transfer) {
  OpenHandle open;
  if (!Handle(fd, open)) return -1;
  const int64_t saved = Position(open.handle);
  if (saved < 0 || offset < 0) {
    // A negative offset has no failed system call behind it, so its error is set by hand.
    if (offset < 0) win32::SetLastErrorAndErrno(ERROR_NEGATIVE_SEEK);
    else FailFromLastError();
    return -1;
  }
  if (!MoveTo(open.handle, offset, FILE_BEGIN)) return -1;
  const int64_t result = transfer(open.handle);
  // The restoring move may change the last error, so the transfer's own is kept across it for the
  // caller.
  const DWORD error = ::GetLastError();
  MoveTo(open.handle, saved, FILE_BEGIN);
  ::SetLastError(error);
  return result;
}

bool Describe(HANDLE handle, FileStatus& status) {
  status = FileStatus{};
  const DWORD type = ::GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    // FILE_TYPE_UNKNOWN is both a valid answer and the sign of a failed call; only the last error
    // tells them apart.
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return FailFromLastError();
    return true;  // a console or a pipe: no identity, no size
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return FailFromLastError();
  status.identified = true;
  // FILETIME counts 100 ns steps since 1601; 11644473600 s lie before 1970.
  const uint64_t ticks = (uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) | info.ftLastWriteTime.dwLowDateTime;
  // For example, 116444736015000000 ticks give 11644473601 s and 5000000 ticks left over: 1 s and
  // 500000000 ns into 1970.
  status.modifiedSeconds = static_cast<int64_t>(ticks / 10000000) - 11644473600;
  status.modifiedNanoseconds = static_cast<int64_t>(ticks % 10000000) * 100;
  // The file index is unique only within one volume, so identity needs the serial number beside
  // it.
  status.device = info.dwVolumeSerialNumber;
  status.file = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.regular = !status.folder;
  if (status.regular) status.size = static_cast<int64_t>((uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  return true;
}

// Opens a name only to ask what file it is (a folder too).
HANDLE OpenForQuery(const char* name) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. Asking for attributes alone
  // needs no right to read the contents. The caller closes the handle.
  return ::CreateFileW(win32::WidePath(name).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Windows answers a name with a part longer than file systems allow as if
// the name did not exist: such a name is too long.
bool HasOverlongPart(const std::wstring& path) {
  constexpr std::size_t kLongestPart = 255;
  std::size_t part = 0;
  for (wchar_t c : path) {
    // The count restarts at either separator, so only single parts matter, not the whole length:
    // 255 characters pass, the 256th returns true.
    part = (c == L'\\' || c == L'/') ? 0 : part + 1;
    if (part > kLongestPart) return true;
  }
  return false;
}

bool IsFolder(const std::wstring& name) {
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

int OpenFile(const char* name, const OpenMode& mode) {
  const std::wstring path = win32::WidePath(name);
  // Read access is requested even when the mode is for writing, so a file that may only be written
  // fails to open.
  const DWORD access = GENERIC_READ | (mode.write ? GENERIC_WRITE : 0);
  HANDLE handle = ::CreateFileW(path.c_str(), access, kShareAll, nullptr, Disposition(mode),
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Taken at once, because IsFolder makes a system call that can replace the last error.
    const DWORD error = ::GetLastError();
    // Windows refuses to open a folder as a file with "access denied".
    if (error == ERROR_ACCESS_DENIED && IsFolder(path)) {
      ::SetLastError(error);
      errno = EISDIR;
      return -1;
    }
    win32::SetLastErrorAndErrno(error);
    // Must follow SetLastErrorAndErrno, whose errno it replaces; the last error keeps the value
    // Windows gave.
    if (HasOverlongPart(path)) errno = ENAMETOOLONG;
    return -1;
  }
  // Append is kept only for a writable handle. From here the handle stays registered until
  // CloseFile takes it out.
  return win32::AddHandle(OpenHandle{handle, mode.write, mode.write && mode.append});
}

bool CloseFile(int fd) {
  OpenHandle open;
  // Taking the handle out first means the descriptor is gone even when CloseHandle then fails.
  if (!win32::TakeHandle(fd, open)) return false;
  return ::CloseHandle(open.handle) ? true : FailFromLastError();
}

// Makes a single read and returns what it brought, where ReadFile keeps asking until the count is
// met. That suits a pipe or a console, which may hold only part of the data for now. 0 means the
// end.
int64_t ReadSome(int fd, void* buffer, int64_t count) {
  OpenHandle open;
  if (!Handle(fd, open)) return -1;
  DWORD got = 0;
  if (::ReadFile(open.handle, buffer, static_cast<DWORD>(std::min(count, kLargestPiece)), &got, nullptr)) return got;
  if (EndOfData(::GetLastError())) return 0;
  FailFromLastError();
  return -1;
}

int64_t ReadFile(int fd, void* buffer, int64_t count) {
  OpenHandle open;
  if (!Handle(fd, open)) return -1;
  return ReadAll(open.handle, buffer, count);
}

int64_t WriteFile(int fd, const void* buffer, int64_t count) {
  OpenHandle open;
  if (!Handle(fd, open)) return -1;
  // Goes to the end before each call's data, whatever seek came earlier. WriteFileAt does not look
  // at the append flag and writes at its given offset.
  if (open.append && !MoveTo(open.handle, 0, FILE_END)) return -1;
  return WriteAll(open.handle, buffer, count);
}

int64_t SeekFile(int fd, int64_t offset, int origin) {
  // Indexed by the C values SEEK_SET, SEEK_CUR and SEEK_END (0, 1, 2); the range check keeps the
  // index inside the table.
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

int64_t ReadFileAt(int fd, int64_t offset, void* buffer, int64_t count) {
  return AtOffset(fd, offset, [&](HANDLE handle) { return ReadAll(handle, buffer, count); });
}

int64_t WriteFileAt(int fd, int64_t offset, const void* buffer, int64_t count) {
  return AtOffset(fd, offset, [&](HANDLE handle) { return WriteAll(handle, buffer, count); });
}

bool SetFileLength(int fd, int64_t length) {
  OpenHandle open;
  if (!Handle(fd, open)) return false;
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = length;
  // Sets the length directly, so the file pointer stays where it was, even beyond a shortened end.
  return ::SetFileInformationByHandle(open.handle, FileEndOfFileInfo, &end, sizeof end) ? true
                                                                                        : FailFromLastError();
}

// FlushFileBuffers needs a handle with write access, so a descriptor opened only for reading fails
// here.
bool SyncFile(int fd) {
  OpenHandle open;
  if (!Handle(fd, open)) return false;
  return ::FlushFileBuffers(open.handle) ? true : FailFromLastError();
}

int64_t FileSize(int fd) {
  OpenHandle open;
  if (!Handle(fd, open)) return -1;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(open.handle, &size)) {
    FailFromLastError();
    return -1;
  }
  return size.QuadPart;
}

bool StatusOfFile(int fd, FileStatus& status) {
  OpenHandle open;
  return Handle(fd, open) && Describe(open.handle, status);
}

bool StatusOfPath(const char* name, FileStatus& status) {
  HANDLE file = OpenForQuery(name);
  if (file == INVALID_HANDLE_VALUE) return FailFromLastError();
  const bool described = Describe(file, status);
  ::CloseHandle(file);
  return described;
}

int64_t FileSizeByName(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(win32::WidePath(name).c_str(), GetFileExInfoStandard, &data)) {
    FailFromLastError();
    return -1;
  }
  return static_cast<int64_t>((uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow);
}

// False covers any failure to read the attributes, not just a missing name; the recorded error
// tells which. A folder counts as existing.
bool FileExists(const char* name) {
  if (::GetFileAttributesW(win32::WidePath(name).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  return FailFromLastError();
}

bool SameFile(const char* first, const char* second) {
  FileStatus a, b;
  HANDLE one = OpenForQuery(first);
  HANDLE two = OpenForQuery(second);
  // Both handles stay open until both files are described, since a file index is dependable only
  // while its file is open. A name that cannot be opened makes the answer false.
  const bool known = one != INVALID_HANDLE_VALUE && two != INVALID_HANDLE_VALUE && Describe(one, a) &&
                     Describe(two, b);
  if (one != INVALID_HANDLE_VALUE) ::CloseHandle(one);
  if (two != INVALID_HANDLE_VALUE) ::CloseHandle(two);
  return known && a.device == b.device && a.file == b.file;
}

bool RemoveFile(const char* name) {
  return ::DeleteFileW(win32::WidePath(name).c_str()) ? true : FailFromLastError();
}

bool RenameFile(const char* old_name, const char* new_name) {
  // Replaces an existing target file. Copying is not allowed by the flags, so a file cannot be
  // moved to another volume.
  return ::MoveFileExW(win32::WidePath(old_name).c_str(), win32::WidePath(new_name).c_str(),
                       MOVEFILE_REPLACE_EXISTING)
             ? true
             : FailFromLastError();
}

}  // namespace os
