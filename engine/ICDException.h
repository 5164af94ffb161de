// ICDException: the one error type of the conversion tool's own code.
//
// Carries a message, the module that raised it, a call path (one entry per
// function it passed on its way up, innermost first, entries separated by
// CR LF) and a level. None of the three texts is ever null: an unset text is
// the empty text. The object owns its texts; getters hand out the stored text,
// valid while the object lives and the field is not set again.
//
// It travels by value: ThrowICDException throws a copy, handlers catch by
// reference, add their call-path entry and rethrow the same object.
#ifndef ICD_ENGINE_ICDEXCEPTION_H
#define ICD_ENGINE_ICDEXCEPTION_H

#include <cstdarg>
#include <string>

#if defined(__MINGW32__)
// mingw's C++ run time formats as C99 does (%zu, %lld), not as msvcrt does.
#define ICD_PRINTF_FORMAT(fmt, first) __attribute__((format(gnu_printf, fmt, first)))
#elif defined(__GNUC__)
#define ICD_PRINTF_FORMAT(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define ICD_PRINTF_FORMAT(fmt, first)
#endif

class ICDException {
 public:
  // A formatted message holds at most this many characters; longer ones are cut.
  static constexpr int kMaxMessageLength = 4095;

  // All texts empty, level 0.
  ICDException();
  // message = format applied to args (when format is not null); module = copy
  // of module (when not null); level = level.
  ICDException(va_list args, const char* format, const char* module, char level);
  ICDException(const ICDException& other) = default;
  ICDException& operator=(const ICDException& other) = default;
  virtual ~ICDException();

  virtual const char* ErrorText() const;

  const char* GetMessage() const { return message_.c_str(); }
  const char* GetModule() const { return module_.c_str(); }
  const char* GetCallPath() const { return callPath_.c_str(); }
  char GetLevel() const { return static_cast<char>(level_); }

  // A null format empties the message.
  void SetMessage(const char* format, ...) ICD_PRINTF_FORMAT(2, 3);
  void SetModule(const char* text);
  void SetCallPath(const char* text);
  void SetLevel(char level);

  // Appends "function of owner (detail)" (each part only when not null) as a
  // new entry, preceded by CR LF when the call path was not empty.
  void AddCallPath(const char* function, const char* owner, const char* detail);

  // Writes the report block to standard output. Defined in its own library
  // (icd_exception_print), which only the window links: no other code prints.
  void Print() const;

 private:
  void FormatInto(const char* format, va_list args);

  std::string message_;
  std::string module_;
  std::string callPath_;
  int level_ = 0;  // holds a signed 8-bit value
};

// Builds an ICDException (message = format applied to the arguments after
// module, level 0) and throws a copy of it.
[[noreturn]] void ThrowICDException(const char* format, const char* module, ...)
    ICD_PRINTF_FORMAT(1, 3);

#endif  // ICD_ENGINE_ICDEXCEPTION_H
