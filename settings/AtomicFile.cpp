/*
 * Carries one os::FileReplacement through begin, write and commit in that order, turning the first
 * step that fails into a FileWriteError with the target's path and the errno text.
 */
#include "settings/AtomicFile.h"

#include <cerrno>
#include <cstdint>

#include "OsFile.h"
#include "OsError.h"
#include "OsReplace.h"

namespace cvt {

FileWriteError::FileWriteError(const std::string& file, const std::string& reason)
    : std::runtime_error("\"" + file + "\" cannot be written: " + reason + "."), file_(file), reason_(reason) {}

namespace {

[[noreturn]] void Fail(const std::string& file, int err) {
  throw FileWriteError(file, os::ErrnoText(err));
}

}  // namespace

void ReplaceFileAtomically(const std::string& path, std::string_view bytes) {
  os::FileReplacement replacement;
  if (!replacement.Begin(path)) Fail(path, errno);
  const auto size = static_cast<int64_t>(bytes.size());
  // A short write can leave errno at 0, so EIO then supplies the reason.
  if (os::WriteFile(replacement.Descriptor(), bytes.data(), size) != size) Fail(path, errno != 0 ? errno : EIO);
  if (!replacement.Commit()) Fail(path, errno);
}

}  // namespace cvt
