// Replaces the whole content of a file so that a reader sees either the old
// content or the new one, never a mix, an empty file or a half-written one.
//
// The new bytes go to a temporary file in the target's own folder, created
// exclusively with the target's permissions, are flushed to the disk, and the
// temporary file is then renamed over the target (through os::FileReplacement,
// which also clears away what a killed save left). When anything
// fails (no such folder, a read-only target, a name the file system rejects, a
// full disk) the target keeps its old content, the temporary file is removed, and
// FileWriteError names the target and the reason. A target that is a symbolic
// link is written where the link points; an existing target keeps its
// permission bits.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cvt {

class FileWriteError : public std::runtime_error {
 public:
  FileWriteError(const std::string& file, const std::string& reason);

  const std::string& File() const { return file_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace cvt
