#include "WindowProgram.h"

#include <filesystem>

#include "OsProgram.h"

std::string WindowProgramPath() {
  const std::string self = os::OwnProgramPath();
  if (self.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(self).parent_path();
  const std::string candidates[] = {
      (folder / ICD_WINDOW_DIR_FROM_BIN / ICD_WINDOW_PROGRAM).lexically_normal().string(),
      (folder / ICD_WINDOW_PROGRAM).string(),
  };
  return os::FirstExecutable(candidates, std::size(candidates));
}

void StartWindowProgram(char** argv) {
  const std::string program = WindowProgramPath();
  if (!program.empty()) os::ReplaceProcess(program, argv);
}
