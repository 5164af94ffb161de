/*
 * Gives a fuzzing process its own scratch folder and whole-file helpers to use in it. The first
 * call that needs the folder's name creates it, and later calls share that one folder through a
 * function-local static. Put, Get and Remove work on the full path they are given, so callers
 * build it with Path first. Failing to create the folder or write a file aborts the process, while
 * a file that cannot be opened for reading is reported to the caller.
 */
#include "FuzzFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzzfiles {
namespace {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = BaseFolder() + "/icdfuzz.XXXXXX";
    // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this
    // call.
    if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    folder_ = pattern;
  }
  ~ScratchFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& Name() const { return folder_; }

  // A memory-backed folder when there is one: emptying and rewriting files on
  // a disk makes some file systems flush them, which would slow fuzzing down
  // a hundredfold.
  static std::string BaseFolder() {
    for (const char* name : {"ICD_FUZZ_TMPDIR"})
      if (const char* folder = std::getenv(name); folder != nullptr && *folder != '\0') return folder;
    if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    const char* folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
  }

  [[noreturn]] static void Fail(const char* what) {
    std::perror(what);
    std::abort();
  }

 private:
  std::string folder_;
};

const ScratchFolder& Scratch() {
  // Destroyed at normal exit; std::abort skips static destructors, so the folder then stays on
  // disk.
  static const ScratchFolder folder;
  return folder;
}

}  // namespace

std::string Path(const char* leaf) { return Scratch().Name() + "/" + leaf; }

void Put(const std::string& path, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) ScratchFolder::Fail(path.c_str());
  std::size_t done = 0;
  // write may accept fewer bytes than asked, so each pass resumes at done; size 0 leaves an empty
  // file.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) ScratchFolder::Fail(path.c_str());
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

void Put(const std::string& path, const std::string& bytes) {
  Put(path, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string Get(const std::string& path, bool* exists) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (exists != nullptr) *exists = fd >= 0;
  if (fd < 0) return bytes;
  char block[65536];
  for (ssize_t n; (n = ::read(fd, block, sizeof block)) > 0;) bytes.append(block, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

void Remove(const std::string& path) { ::unlink(path.c_str()); }

std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Scratch().Name()))
    names.push_back(entry.path().filename().string());
  // Directory iteration order is unspecified; sorting lets callers compare two listings directly.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TextModeContent(const std::string& bytes) {
  std::string text;
  for (const char c : bytes) {
    // For example, "a\r\nb", byte 26, "c" gives "a\nb"; a CR is dropped even without a following
    // LF.
    if (c == 26) break;
    if (c != '\r') text += c;
  }
  return text;
}

}  // namespace fuzzfiles
