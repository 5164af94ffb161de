#include "SysUtils.h"

#include <filesystem>
#include <system_error>

namespace vcl {
namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The path of a UTF-8 name, whatever the system's narrow code page is.
std::filesystem::path PathOf(const std::string& name) {
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t end = text.size();
  while (first < end && IsBlank(text[first])) ++first;
  while (end > first && IsBlank(text[end - 1])) --end;
  return text.substr(first, end - first);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(PathOf(path), error);
}

}  // namespace vcl
