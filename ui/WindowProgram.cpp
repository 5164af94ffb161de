/*
 * Looks for the window program from the running executable's own folder and replaces this process
 * with the first candidate found.
 */
#include "WindowProgram.h"

#include <filesystem>

#include "OsProgram.h"

namespace {

// Paths are UTF-8 texts here; a path's own form is wide on Windows.
std::filesystem::path PathOf(const std::string& utf8) {
  // The char8_t text makes the path read it as UTF-8, not in the system's narrow encoding.
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string TextOf(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

}  // namespace

std::string WindowProgramPath() {
  const std::string self = os::OwnProgramPath();
  // With an empty folder the candidates would be relative to the current directory.
  if (self.empty()) return {};
  const std::filesystem::path folder = PathOf(self).parent_path();
  const std::string candidates[] = {
      TextOf((folder / ICD_WINDOW_DIR_FROM_BIN / ICD_WINDOW_PROGRAM).lexically_normal()),
      TextOf(folder / ICD_WINDOW_PROGRAM),
  };
  return os::FirstExecutable(candidates, std::size(candidates));
}

void StartWindowProgram(char** argv) {
  const std::string program = WindowProgramPath();
  // On return errno must stay untouched, since main prints it.
  if (!program.empty()) os::ReplaceProcess(program, argv);
}
