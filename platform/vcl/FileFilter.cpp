/*
 * Reads the VCL filter string into entries and writes entries out in the Qt and Windows spellings.
 * Both writers put in a match-everything pattern where an entry has none.
 */
#include "FileFilter.h"

namespace vcl {
namespace {

// Empty parts are kept, so "a||b" gives three parts and an empty text gives one.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    // At the last part end is npos, and substr cuts the oversized count at the end of the text.
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

std::string PosixPattern(const std::string& pattern) { return pattern == "*.*" ? "*" : pattern; }

}  // namespace

std::vector<TFilterEntry> ParseFilter(const std::string& filter) {
  std::vector<TFilterEntry> entries;
  if (filter.empty()) return entries;
  std::vector<std::string> parts = Split(filter, '|');
  // "A|*.a|B" splits into three parts: i = 0 makes an entry, and at i = 2 the test 3 < 3 fails.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    TFilterEntry entry{parts[i], {}};
    for (const std::string& pattern : Split(parts[i + 1], ';'))
      if (!pattern.empty()) entry.patterns.push_back(pattern);
    entries.push_back(entry);
  }
  return entries;
}

std::string QtNameFilter(const TFilterEntry& entry) {
  std::string patterns;
  for (const std::string& pattern : entry.patterns) {
    if (!patterns.empty()) patterns += ' ';
    patterns += PosixPattern(pattern);
  }
  return entry.description + " (" + (patterns.empty() ? "*" : patterns) + ")";
}

std::string NulSeparatedFilter(const std::vector<TFilterEntry>& entries) {
  std::string filter;
  for (const TFilterEntry& entry : entries) {
    std::string patterns;
    for (const std::string& pattern : entry.patterns) patterns += (patterns.empty() ? "" : ";") + pattern;
    filter += entry.description + '\0' + (patterns.empty() ? "*.*" : patterns) + '\0';
  }
  if (!filter.empty()) filter += '\0';
  return filter;
}

std::string DefaultSuffix(const std::string& defaultExt) {
  // Strips any leading run of stars and dots but keeps later dots: "*.tar.gz" gives "tar.gz", and
  // "*.*" gives an empty suffix.
  std::size_t start = defaultExt.find_first_not_of("*.");
  return start == std::string::npos ? std::string() : defaultExt.substr(start);
}

}  // namespace vcl
