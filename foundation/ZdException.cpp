/*
 * Builds and raises the library's exceptions, and allocates memory with a reserve kept back for
 * reporting exhaustion. Every message that takes arguments goes through FormatV, and null texts
 * become empty ones. The variadic Throw functions collect their arguments, let a constructor
 * format them, and throw the finished object by value. ZdAllocate and ThrowMemoryException share
 * the global reserve: the first fills it, the second gives it back before raising.
 */
#include "ZdException.h"

#include <cstdio>

#include "OsError.h"

namespace {

// printf-style formatting into an exactly sized text; a null format gives
// the empty text.
std::string FormatV(const char* format, va_list arguments) {
  if (format == nullptr) return std::string();
  // The first vsnprintf only measures, and it uses up the list it reads, so it works on a copy and
  // leaves the caller's list for the real formatting.
  va_list measure;
  va_copy(measure, arguments);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A formatting error (negative length) also gives the empty text.
  if (length <= 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  // The size passed counts the terminating zero, which lands on the string's own terminator. For
  // "%d" with 42, length is 2 and the size is 3.
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

std::string TextOrEmpty(const char* text) { return text == nullptr ? std::string() : std::string(text); }

// Null until the first successful ZdAllocate, and again after each release.
char* emergency_reserve = nullptr;
constexpr int32_t kEmergencyReserveSize = 32000;

}  // namespace

ZdException::ZdException(const char* format, const char* module, int level, ...) {
  va_list arguments;
  // va_start must name the last parameter before "...", which is why level arrives as an int and
  // is narrowed to 8 bits below.
  va_start(arguments, level);
  message_ = FormatV(format, arguments);
  va_end(arguments);
  module_ = TextOrEmpty(module);
  level_ = static_cast<signed char>(level);
}

ZdException::ZdException(va_list& arguments, const char* format, const char* module, signed char level)
    : message_(FormatV(format, arguments)), module_(TextOrEmpty(module)), level_(level) {}

void ZdException::SetMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  SetMessageV(format, arguments);
  va_end(arguments);
}

// The new text is complete before it replaces the old one, so an argument may point into the
// current message.
void ZdException::SetMessageV(const char* format, va_list arguments) { message_ = FormatV(format, arguments); }

void ZdException::SetModule(const char* module) { module_ = TextOrEmpty(module); }

void ZdException::SetCallPath(const char* call_path) { call_path_ = TextOrEmpty(call_path); }

// Entries are added while the exception travels outwards, so a later call is an outer function.
// "Set() of ZdFileName" followed by "Constructor of ZdFileName" gives two lines, the inner one
// first.
void ZdException::AddCallPath(const char* function, const char* module, const char* detail) {
  std::string entry;
  if (!call_path_.empty()) entry += "\r\n";
  if (function != nullptr) entry += function;
  if (module != nullptr) (entry += " of ") += module;
  if (detail != nullptr) ((entry += " (") += detail) += ")";
  call_path_ += entry;
}

// Reads the last error at the time of the call, so nothing that may change it should run between
// the failure and this call.
void ZdException::AddSystemErrorText(bool prepend) { AddSystemErrorText(prepend, os::LastErrorCode()); }

void ZdException::AddSystemErrorText(bool prepend, int error_code) {
  std::string text = os::ErrorText(error_code);
  // The two texts are joined without a separator, so the message has to bring its own, such as a
  // closing " -- ". The system text is not used as a format, and a percent sign in it stays as it
  // is.
  message_ = prepend ? text + message_ : message_ + text;
}

ZdMemoryException::ZdMemoryException(const char* message) : ZdException(nullptr, nullptr, 0) {
  // The message is passed as an argument, not as the format, so percent signs in it are kept
  // literally.
  SetMessage("%s", message == nullptr ? "" : message);
}

// The base starts with a null format because "..." cannot be handed on to another variadic
// constructor; the body then formats the message from its own list.
ZdFileException::ZdFileException(const char* format, const char* module, const char* file_name, ...)
    : ZdException(nullptr, module, 0), file_name_(TextOrEmpty(file_name)) {
  va_list arguments;
  va_start(arguments, file_name);
  SetMessageV(format, arguments);
  va_end(arguments);
}

ZdFileException::ZdFileException(va_list& arguments, const char* format, const char* module,
                                 const char* file_name)
    : ZdException(arguments, format, module, 0), file_name_(TextOrEmpty(file_name)) {}

void ZdFileException::SetFileName(const char* file_name) { file_name_ = TextOrEmpty(file_name); }

ZdLRECLException::ZdLRECLException(const char* format, const char* module, const char* file_name,
                                   int32_t record_length)
    : ZdException(nullptr, module, 0), record_length_(record_length) {
  SetMessage("%s", format == nullptr ? "" : format);
  SetFileName(file_name);
}

ZdArrayBoundException::ZdArrayBoundException(va_list& arguments, const char* format)
    : ZdException(arguments, format, "ZdArray", 0) {}

// Level 3 is shared with the three cancellation classes below; most other classes here use 0.
ZdNotImplementedError::ZdNotImplementedError(va_list& arguments, const char* format, const char* module)
    : ZdException(arguments, format, module, 3) {}

ZdFileCanceledException::ZdFileCanceledException(va_list& arguments, const char* format, const char* module)
    : ZdException(arguments, format, module, 3) {}

ZdSortCanceledException::ZdSortCanceledException(va_list& arguments, const char* format, const char* module)
    : ZdException(arguments, format, module, 3) {}

ZdIOCanceledException::ZdIOCanceledException(va_list& arguments, const char* format, const char* module)
    : ZdException(arguments, format, module, 3) {}

ZdFieldNotFoundException::ZdFieldNotFoundException(const char* format)
    : ZdException(nullptr, "ZdFileRecord", 0) {
  SetMessage("%s", format == nullptr ? "" : format);
}

ZdFileOpenFailedException::ZdFileOpenFailedException(const char* format) : ZdException(nullptr, "ZdIO", 0) {
  SetMessage("%s", format == nullptr ? "" : format);
}

ZdStringException::ZdStringException(const char* format, const char* module, char code)
    : ZdException(nullptr, module, 0), code_(code) {
  SetMessage("%s", format == nullptr ? "" : format);
}

ZdStringTokenizerException::ZdStringTokenizerException(const char* format, const char* module)
    : ZdException(nullptr, module, 0) {
  SetMessage("%s", format == nullptr ? "" : format);
}

// Both the message and the offending text are copied, so the caller's buffers need not outlive the
// exception.
ZdMalformedDataException::ZdMalformedDataException(va_list& arguments, const char* format, char kind,
                                                   const char* text, const char* module)
    : ZdException(arguments, format, module, 0), kind_(kind), text_(TextOrEmpty(text)) {}

void ThrowZdException(const char* format, const char* module, ...) {
  va_list arguments;
  va_start(arguments, module);
  ZdException error(arguments, format, module, 0);
  // The list has to be closed before the throw, which leaves the function at once. By now the
  // constructor has already turned the arguments into text.
  va_end(arguments);
  throw error;
}

void ThrowZdSystemException(const char* format, bool prepend, const char* module, ...) {
  int error_code = os::LastErrorCode();  // before anything can change it
  va_list arguments;
  va_start(arguments, module);
  ZdException error(arguments, format, module, 0);
  va_end(arguments);
  // Uses the code saved at entry; the overload without a code would ask the system again after the
  // formatting above.
  error.AddSystemErrorText(prepend, error_code);
  throw error;
}

// Raises a plain ZdException, so a handler can tell it from ThrowZdException's only by its level,
// 1 instead of 0.
void ThrowZdInterruptException(const char* format, const char* module, ...) {
  va_list arguments;
  va_start(arguments, module);
  ZdException error(arguments, format, module, 1);
  va_end(arguments);
  throw error;
}

void ThrowZdFileException(const char* format, const char* module, const char* file_name, ...) {
  va_list arguments;
  va_start(arguments, file_name);
  ZdFileException error(arguments, format, module, file_name);
  va_end(arguments);
  throw error;
}

void ThrowZdLRECLException(const char* format, const char* module, const char* file_name,
                           int32_t record_length) {
  throw ZdLRECLException(format, module, file_name, record_length);
}

// Takes no module, because the exception class sets "ZdArray" itself.
void ThrowZdArrayBoundException(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  ZdArrayBoundException error(arguments, format);
  va_end(arguments);
  throw error;
}

void ThrowZdNotImplementedError(const char* format, const char* module, ...) {
  va_list arguments;
  va_start(arguments, module);
  ZdNotImplementedError error(arguments, format, module);
  va_end(arguments);
  throw error;
}

void ThrowZdFileCanceledException(const char* format, const char* module, ...) {
  va_list arguments;
  va_start(arguments, module);
  ZdFileCanceledException error(arguments, format, module);
  va_end(arguments);
  throw error;
}

void ThrowZdSortCanceledException(const char* format, const char* module, ...) {
  va_list arguments;
  va_start(arguments, module);
  ZdSortCanceledException error(arguments, format, module);
  va_end(arguments);
  throw error;
}

void ThrowZdIOCanceledException(const char* format, const char* module, ...) {
  va_list arguments;
  va_start(arguments, module);
  ZdIOCanceledException error(arguments, format, module);
  va_end(arguments);
  throw error;
}

void ThrowZdStringException(const char* format, const char* module, char code) {
  throw ZdStringException(format, module, code);
}

void ThrowZdMalformedDataException(const char* format, char kind, const char* text, const char* module, ...) {
  va_list arguments;
  va_start(arguments, module);
  ZdMalformedDataException error(arguments, format, kind, text, module);
  va_end(arguments);
  throw error;
}

namespace {

[[noreturn]] void ThrowMemoryException(const char* format, int32_t size) {
  // Comes first because the exception's strings may need heap memory themselves; the freed reserve
  // gives them room. The message is put together on the stack for the same reason.
  ZdReleaseEmergencyReserve();
  char message[128];
  std::snprintf(message, sizeof message, format, static_cast<int>(size));
  throw ZdMemoryException(message);
}

}  // namespace

// Returns a block only while the reserve is held. The first call, say for 10 bytes, therefore also
// takes 32000 bytes for the reserve, and the first success after a release takes them again.
char* ZdAllocate(int32_t size) {
  if (size < 0) ThrowMemoryException("Bad memory allocation request - tried to allocate %d bytes.", size);
  // Size 0 still gets one byte, so the zero written below has a place.
  char* block = new (std::nothrow) char[size == 0 ? 1 : size];
  if (block != nullptr && emergency_reserve == nullptr) {
    emergency_reserve = new (std::nothrow) char[kEmergencyReserveSize];
    if (emergency_reserve == nullptr) {
      // If the reserve cannot be had, the block is given back and the request fails as out of
      // memory, even though the block itself did fit.
      delete[] block;
      block = nullptr;
    }
  }
  if (block == nullptr) ThrowMemoryException("Out of memory - tried to allocate %d bytes.", size);
  block[0] = '\0';
  return block;
}

bool ZdHasEmergencyReserve() { return emergency_reserve != nullptr; }

void ZdReleaseEmergencyReserve() {
  delete[] emergency_reserve;
  // Clearing the pointer makes a second release harmless and tells the next ZdAllocate to refill
  // the reserve.
  emergency_reserve = nullptr;
}
