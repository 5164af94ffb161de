// ReplacingFile: writes a file that replaces another only when it is whole.
//
// It streams into the program's one way of saving a file whole
// (os::FileReplacement): the bytes go to a hidden file beside the target,
// created exclusively with the target's permissions, and Commit writes them
// through to the disk and renames that file over the target. Until then the target keeps its old content, and a writer that
// fails or is dropped removes its file. A target reached through a symbolic
// link is replaced where the link points; an existing target keeps its
// permission bits. Writes are buffered; no allocation per call.
#ifndef ICD_REVIEW_REPLACINGFILE_H
#define ICD_REVIEW_REPLACINGFILE_H

#include <memory>
#include <string>
#include <string_view>

namespace os {
class FileReplacement;
}

namespace review {

class ReplacingFile {
 public:
  ReplacingFile();
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // False (with Error set) when the new file cannot be created beside path.
  bool Open(const std::string& path);
  void Write(std::string_view bytes);
  // True when the target now holds everything written; otherwise Error says why.
  bool Commit();

  const std::string& Error() const { return error_; }

 private:
  bool Flush();
  bool WriteNow(std::string_view bytes);
  bool Fail();

  std::unique_ptr<os::FileReplacement> replacement_;
  std::string buffer_;
  bool failed_ = false;
  std::string error_;
};

}  // namespace review

#endif  // ICD_REVIEW_REPLACINGFILE_H
