// ConsoleOutput: the front ends' one way to put text on standard output
// or standard error. Every text goes through os::WriteStandard, so a Windows
// console shows the characters the UTF-8 text encodes (accented and CJK file
// names, the preview's marks) and never the bytes read in another code page.
#ifndef ICD_PLATFORM_TEXT_CONSOLEOUTPUT_H
#define ICD_PLATFORM_TEXT_CONSOLEOUTPUT_H

#include <cstdio>
#include <string_view>

#if defined(__MINGW32__)
#define ICD_CONSOLE_FORMAT(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#elif defined(__GNUC__)
#define ICD_CONSOLE_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define ICD_CONSOLE_FORMAT(fmt, first)
#endif

// `stream` is stdout or stderr (any other C stream, a file, gets the bytes as
// they are). False (errno set) when the text could not be written whole.
bool Write(std::FILE* stream, std::string_view text);
bool Print(std::FILE* stream, const char* format, ...) ICD_CONSOLE_FORMAT(2, 3);

#endif  // ICD_PLATFORM_TEXT_CONSOLEOUTPUT_H
