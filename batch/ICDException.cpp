/*
 * Builds and reports a conversion error made of a message, module, level and call path.
 * ThrowICDException formats the message and throws the error; code that catches it can append
 * entries with AddCallPath before Print writes everything as one block. A null text leaves its
 * part empty or out of the entry.
 */
#include "batch/ICDException.h"

#include <cstdio>

#include "OsConsole.h"

ICDException::ICDException() = default;

ICDException::ICDException(va_list args, const char* format, const char* module, char level) {
  if (format != nullptr) FormatInto(format, args);
  if (module != nullptr) module_ = module;
  level_ = static_cast<signed char>(level);
}

ICDException::~ICDException() = default;

const char* ICDException::ErrorText() const { return GetMessage(); }

void ICDException::FormatInto(const char* format, va_list args) {
  // Text longer than kMaxMessageLength is cut there and still NUL-terminated. Formatting into a
  // separate buffer lets an argument point into the current message_.
  char buffer[kMaxMessageLength + 1];
  std::vsnprintf(buffer, sizeof buffer, format, args);
  message_ = buffer;
}

void ICDException::SetMessage(const char* format, ...) {
  if (format == nullptr) {
    message_.clear();
    return;
  }
  va_list args;
  va_start(args, format);
  FormatInto(format, args);
  va_end(args);
}

void ICDException::SetModule(const char* text) { module_ = text != nullptr ? text : ""; }

void ICDException::SetCallPath(const char* text) { callPath_ = text != nullptr ? text : ""; }

void ICDException::SetLevel(char level) { level_ = static_cast<signed char>(level); }

void ICDException::AddCallPath(const char* function, const char* owner, const char* detail) {
  // Entries are appended, one per line: "Run()", "Cjob" and "x" add "Run() of Cjob (x)".
  std::string path = callPath_;
  if (!path.empty()) path += "\r\n";
  if (function != nullptr) path += function;
  if (owner != nullptr) (path += " of ") += owner;
  if (detail != nullptr) ((path += " (") += detail) += ")";
  callPath_ = std::move(path);
}

// The block goes to standard output the one way every console text goes
// (os::WriteStandard), so a console shows a name of any language whole.
void ICDException::Print() const {
  // The signed cast keeps a level of -1 from printing as 255 where char is unsigned.
  const std::string block = std::string("ICD Conversion Exception: \n") + "  Message:   " + message_ + "\n" +
                            "  Module:    " + module_ + "\n" + "  Call Path: " + callPath_ + "\n" +
                            "  Level:     " + std::to_string(static_cast<int>(static_cast<signed char>(GetLevel()))) +
                            "\n\n";
  os::WriteStandard(1, block);
}

void ThrowICDException(const char* format, const char* module, ...) {
  va_list args;
  va_start(args, module);
  ICDException error(args, format, module, 0);
  // Ends the argument list before the throw, which would skip it afterwards.
  va_end(args);
  throw error;
}
