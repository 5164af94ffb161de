// The foundation library's exception family and its allocation function.
//
// Guarantees:
// - Every library error is a ZdException (or a subclass, all deriving
//   virtually from it): a formatted message, a module, a call path and a
//   level.  None of the texts is ever null; messages have no length limit.
// - Errors travel by value and are caught by reference.  A function with a
//   call-path name adds one entry ("<function> of <module>", entries joined
//   by CR LF, innermost first) and rethrows the same object; ZdCallPath()
//   below is the one helper that does this.
// - ZdAllocate hands out blocks released with delete[], zeroes their first
//   byte and keeps a 32000-byte emergency reserve that is handed back to the
//   heap whenever it raises ZdMemoryException (also a std::bad_alloc).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <new>
#include <string>

class ZdException {
 public:
  // The level is a signed 8-bit value; it is passed as int because the
  // last parameter before "..." must not undergo promotion.
  ZdException(const char* format, const char* module, int level, ...);
  // The argument list is taken by reference so that a call with a null
  // format never matches this constructor by accident.
  ZdException(va_list& arguments, const char* format, const char* module, signed char level);
  ZdException(const ZdException& other) = default;
  ZdException& operator=(const ZdException& other) = default;
  virtual ~ZdException() = default;

  virtual const char* ErrorText() const { return message_.c_str(); }

  const char* GetMessage() const { return message_.c_str(); }
  const char* GetModule() const { return module_.c_str(); }
  const char* GetCallPath() const { return call_path_.c_str(); }
  int GetLevel() const { return level_; }

  void SetMessage(const char* format, ...);
  void SetMessageV(const char* format, va_list arguments);
  void SetModule(const char* module);
  void SetCallPath(const char* call_path);
  void SetLevel(signed char level) { level_ = level; }

  // Appends "<function> of <module> (<detail>)"; each part may be null.
  void AddCallPath(const char* function, const char* module, const char* detail = nullptr);

  // Adds the system's text for the calling thread's last error after the
  // message (prepend clear) or before it (prepend set).
  void AddSystemErrorText(bool prepend);
  // The same for a given system error code.
  void AddSystemErrorText(bool prepend, int error_code);

 protected:
  // For subclasses, whose most derived constructor sets the fields.
  ZdException() = default;

 private:
  std::string message_;
  std::string module_;
  std::string call_path_;
  int level_ = 0;
};

// Raised by ZdAllocate; also caught as std::bad_alloc.
class ZdMemoryException : public virtual ZdException, public std::bad_alloc {
 public:
  explicit ZdMemoryException(const char* message);
  const char* what() const noexcept override { return GetMessage(); }
};

class ZdFileException : public virtual ZdException {
 public:
  ZdFileException(const char* format, const char* module, const char* file_name, ...);
  ZdFileException(va_list& arguments, const char* format, const char* module, const char* file_name);
  const char* GetFileName() const { return file_name_.c_str(); }
  void SetFileName(const char* file_name);

 protected:
  ZdFileException() = default;

 private:
  std::string file_name_;
};

class ZdLRECLException : public virtual ZdFileException {
 public:
  ZdLRECLException(const char* format, const char* module, const char* file_name, int32_t record_length);
  int32_t GetRecordLength() const { return record_length_; }

 private:
  int32_t record_length_;
};

class ZdArrayBoundException : public virtual ZdException {
 public:
  ZdArrayBoundException(va_list& arguments, const char* format);
};

class ZdNotImplementedError : public virtual ZdException {
 public:
  ZdNotImplementedError(va_list& arguments, const char* format, const char* module);
};

class ZdCanceledException : public virtual ZdException {
 protected:
  ZdCanceledException() = default;
};

class ZdFileCanceledException : public ZdCanceledException {
 public:
  ZdFileCanceledException(va_list& arguments, const char* format, const char* module);
};

class ZdSortCanceledException : public ZdCanceledException {
 public:
  ZdSortCanceledException(va_list& arguments, const char* format, const char* module);
};

class ZdIOCanceledException : public ZdCanceledException {
 public:
  ZdIOCanceledException(va_list& arguments, const char* format, const char* module);
};

class ZdFieldNotFoundException : public virtual ZdException {
 public:
  explicit ZdFieldNotFoundException(const char* format);
};

class ZdFileOpenFailedException : public virtual ZdException {
 public:
  explicit ZdFileOpenFailedException(const char* format);
};

class ZdStringException : public virtual ZdException {
 public:
  ZdStringException(const char* format, const char* module, char code);
  char GetCode() const { return code_; }

 private:
  char code_;
};

class ZdStringTokenizerException : public virtual ZdException {
 public:
  ZdStringTokenizerException(const char* format, const char* module);
};

class ZdMalformedDataException : public virtual ZdException {
 public:
  ZdMalformedDataException(va_list& arguments, const char* format, char kind, const char* text, const char* module);
  char GetKind() const { return kind_; }
  const char* GetText() const { return text_.c_str(); }

 private:
  char kind_;
  std::string text_;
};

// Raise functions: each builds the exception and throws a copy of it.
[[noreturn]] void ThrowZdException(const char* format, const char* module, ...);
[[noreturn]] void ThrowZdSystemException(const char* format, bool prepend, const char* module, ...);
[[noreturn]] void ThrowZdInterruptException(const char* format, const char* module, ...);
[[noreturn]] void ThrowZdFileException(const char* format, const char* module, const char* file_name, ...);
[[noreturn]] void ThrowZdLRECLException(const char* format, const char* module, const char* file_name,
                                        int32_t record_length);
[[noreturn]] void ThrowZdArrayBoundException(const char* format, ...);
[[noreturn]] void ThrowZdNotImplementedError(const char* format, const char* module, ...);
[[noreturn]] void ThrowZdFileCanceledException(const char* format, const char* module, ...);
[[noreturn]] void ThrowZdSortCanceledException(const char* format, const char* module, ...);
[[noreturn]] void ThrowZdIOCanceledException(const char* format, const char* module, ...);
[[noreturn]] void ThrowZdStringException(const char* format, const char* module, char code);
[[noreturn]] void ThrowZdMalformedDataException(const char* format, char kind, const char* text,
                                                const char* module, ...);

// Runs `body`; a ZdException passing through gets the entry
// "<function> of <module>" and is rethrown as the same object.
template <class Body>
decltype(auto) ZdCallPath(const char* function, const char* module, Body&& body) {
  try {
    return body();
  } catch (ZdException& error) {
    error.AddCallPath(function, module, nullptr);
    throw;
  }
}

// A block of `size` bytes (release with delete[]); its first byte is 0 when
// size is not 0.  Raises ZdMemoryException for a negative size or when the
// heap is exhausted.
char* ZdAllocate(int32_t size);

// The emergency reserve: whether it is held, and its release (library
// shutdown).
bool ZdHasEmergencyReserve();
void ZdReleaseEmergencyReserve();
