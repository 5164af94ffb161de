/*
 * Formats text and routes it by stream: the standard streams through os::WriteStandard, others
 * straight to fwrite.
 */
#include "platform/text/ConsoleOutput.h"

#include <cstdarg>
#include <string>

#include "OsStandardStreams.h"

bool Write(std::FILE* stream, std::string_view text) {
  if (stream == stdout || stream == stderr) return os::WriteStandard(stream == stdout ? 1 : 2, text);
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

bool Print(std::FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up its argument list, so the writing pass needs a copy. A format error
  // gives size 0 and empty text.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return Write(stream, text);
}
