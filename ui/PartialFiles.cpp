// Through the operating-system layer, so that a name in any script is found
// on every system. A name is a symbolic link when resolving it leads
// elsewhere than resolving its folder and adding its last part does (letter
// case aside, which Windows does not tell apart).
#include "PartialFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "OsFile.h"
#include "OsPath.h"
#include "OsReplace.h"

namespace {

bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// A name whose links cannot be followed is taken for a link: emptying the
// file it leads to loses nothing a partial file holds, and keeps a link.
bool IsLink(const std::string& name) {
  std::string full, resolvedFolder, resolved;
  if (!os::FullPathName(name.c_str(), full)) return false;
  const std::string folder = os::FolderOf(full);
  const std::size_t last = full.find_last_of("/\\");
  if (!os::ReplaceTarget(folder.c_str(), resolvedFolder) || !os::ReplaceTarget(full.c_str(), resolved)) return true;
  const char separator = full[last];
  const bool endsInSeparator = !resolvedFolder.empty() && (resolvedFolder.back() == '/' || resolvedFolder.back() == '\\');
  const std::string expected = resolvedFolder + (endsInSeparator ? "" : std::string(1, separator)) + full.substr(last + 1);
  return !SameLetters(resolved, expected);
}

bool EmptyFile(const std::string& name) {
  const int fd = os::OpenFile(name.c_str(), os::OpenMode{.write = true});
  if (fd < 0) return false;
  const bool emptied = os::SetFileLength(fd, 0);
  const int error = errno;
  os::CloseFile(fd);
  errno = error;
  return emptied;
}

}  // namespace

std::string RemovePartialFile(const std::string& name) {
  os::FileStatus status;
  if (!os::StatusOfPath(name.c_str(), status) || !status.regular) return "";  // gone, a device, a pipe: left alone
  const bool done = IsLink(name) ? EmptyFile(name) : os::RemoveFile(name.c_str());
  return done ? std::string() : std::strerror(errno);
}
