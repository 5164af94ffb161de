/*
 * Writes text unformatted to stdout for stream 1, otherwise to stderr; short writes return false.
 */
#include "OsStandardStreams.h"

#include <cstdio>

namespace os {

bool WriteStandard(int stream, std::string_view text) {
  std::FILE* file = stream == 1 ? stdout : stderr;
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace os
