/*
 * Trims texts byte by byte and tests paths through the os layer.
 */
#include "SysUtils.h"

#include "OsFile.h"

namespace vcl {
namespace {

// Without the cast, UTF-8 bytes would be negative where char is signed, and count as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  return text.substr(first, end - first);
}

bool FileExists(const std::string& path) { return !path.empty() && os::FileExists(path.c_str()); }

}  // namespace vcl
