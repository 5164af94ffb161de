/*
 * Maps a settings file under the installed examples to its counterpart in the user's documents,
 * filling gaps in that tree first. ExampleFoldersOfThisProgram supplies the two roots;
 * UserCopyOfExample tests the file with FolderBelow, lets CopyMissing walk the installed tree,
 * then joins the relative folder to the user's root. Names travel as UTF-8 strings and become
 * filesystem paths only to be joined or split. Failures come back as text, with empty meaning
 * success.
 */
#include "ExampleCopy.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "OsError.h"
#include "OsFile.h"
#include "OsFolder.h"
#include "OsPath.h"
#include "OsProgram.h"
#include "OsReplace.h"

namespace {

constexpr const char* kUserFolderName = "icdconvert examples";
constexpr std::size_t kCopyBlock = 64 << 10;

// Going through std::u8string marks the bytes as UTF-8; a path built from a plain std::string
// would take the system's narrow encoding on Windows.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// The part of `file`'s folder below `installed` ("" for the folder itself,
// "naaccr" for a folder in it), or nothing when the file lies elsewhere.
bool FolderBelow(const std::string& file, const std::string& installed, std::filesystem::path& below) {
  std::string full;
  if (!os::FullPathName(file.c_str(), full)) return false;
  below.clear();
  // The climb stops at the root, which has no relative part; the root is its own parent, so
  // without this test the loop would not end.
  for (std::filesystem::path folder = PathOf(full).parent_path(); folder.has_relative_path();
       folder = folder.parent_path()) {
    if (os::SameFolder(TextOf(folder), installed)) return true;
    // Each name goes in front of those gathered so far: for a/b/x.txt under the installed folder,
    // below becomes "b/", then "a/b/".
    below = folder.filename() / below;
  }
  return false;
}

// Copies one file whole to a new `to` (replaced atomically: a copy that
// fails leaves no half file); the reason on failure.
std::string CopyFile(const std::string& from, const std::string& to) {
  os::OpenMode reading;
  const int source = os::OpenFile(from.c_str(), reading);
  if (source < 0) return "\"" + from + "\" cannot be read: " + os::ErrnoText(errno);
  os::FileReplacement copy;
  std::string problem;
  if (!copy.Begin(to)) problem = "\"" + to + "\" cannot be created: " + os::ErrnoText(errno);
  std::unique_ptr<char[]> block(new char[kCopyBlock]);
  // Starting at 1 lets the first read happen; a read of 0 bytes is the end of the file.
  for (std::int64_t got = 1; problem.empty() && got > 0;) {
    got = os::ReadSome(source, block.get(), kCopyBlock);
    if (got < 0) problem = "\"" + from + "\" cannot be read: " + os::ErrnoText(errno);
    if (got > 0 && os::WriteFile(copy.Descriptor(), block.get(), got) != got)
      problem = "\"" + to + "\" cannot be written: " + os::ErrnoText(errno);
  }
  // Read and write errors are already text by now, so closing cannot overwrite the errno they
  // report.
  os::CloseFile(source);
  if (problem.empty() && !copy.Commit()) problem = "\"" + to + "\" cannot be written: " + os::ErrnoText(errno);
  return problem;
}

// Copies what `to` lacks of the folder `from`, folders within it too; sets
// `copied` when a file was copied. The first reason for failing, if any.
std::string CopyMissing(const std::string& from, const std::string& to, bool& copied) {
  if (!os::CreateFolders(to)) return "the folder \"" + to + "\" cannot be made: " + os::ErrorText(os::LastErrorCode());
  std::vector<std::string> names;
  if (!os::ListFolder(from, names))
    return "the folder \"" + from + "\" cannot be read: " + os::ErrorText(os::LastErrorCode());
  for (const std::string& name : names) {
    const std::string source = TextOf(PathOf(from) / PathOf(name)), target = TextOf(PathOf(to) / PathOf(name));
    std::string problem;
    if (os::IsFolder(source))
      problem = CopyMissing(source, target, copied);
    else if (!os::FileExists(target.c_str()) && (problem = CopyFile(source, target)).empty())
      copied = true;
    // Files copied before the failure stay and copied keeps its value; a later call skips them.
    if (!problem.empty()) return problem;
  }
  return "";
}

}  // namespace

ExampleFolders ExampleFoldersOfThisProgram() {
  const std::string self = os::OwnProgramPath();
  const std::string documents = os::DocumentsFolder();
  if (self.empty() || documents.empty()) return {};
  const std::string installed = TextOf((PathOf(self).parent_path() / ICD_EXAMPLES_FROM_WINDOW).lexically_normal());
  if (!os::IsFolder(installed)) return {};
  return {installed, TextOf(PathOf(documents) / kUserFolderName)};
}

ExampleCopy UserCopyOfExample(const std::string& file, const ExampleFolders& folders) {
  ExampleCopy copy;
  copy.file = file;
  std::filesystem::path below;
  if (folders.installed.empty() || !FolderBelow(file, folders.installed, below)) return copy;
  copy.problem = CopyMissing(folders.installed, folders.user, copy.copied);
  if (copy.problem.empty()) copy.file = TextOf(PathOf(folders.user) / below / PathOf(file).filename());
  return copy;
}
