#include "PartialFiles.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string RemovePartialFile(const std::string& name) {
  std::error_code ignored;  // a name that is gone, or unreadable, is left alone
  const fs::file_status own = fs::symlink_status(name, ignored);
  const bool leadsToPlainFile = fs::is_symlink(own) && fs::is_regular_file(fs::status(name, ignored));
  std::error_code error;
  if (fs::is_regular_file(own))
    fs::remove(name, error);
  else if (leadsToPlainFile)
    fs::resize_file(name, 0, error);
  return error ? error.message() : std::string();
}
