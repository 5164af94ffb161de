// ZdIniLine: one entry of an INI section, a key and a value.
//
// Guarantees:
// - The key is stored trimmed of blanks at both ends; the value is stored as
//   given and may be absent (null) until one is set.
// - Every text is the line's own copy; setters never keep the caller's pointer.
// - Errors are ZdExceptions whose call path gains this class's entry.
#pragma once

#include "ZdOwnedText.h"

class ZdIniLine {
 public:
  explicit ZdIniLine(const char* sLine = nullptr);
  ZdIniLine(const char* sKey, const char* sValue);
  ZdIniLine(const ZdIniLine& rhs);
  ZdIniLine& operator=(const ZdIniLine&) = delete;
  virtual ~ZdIniLine() = default;
  virtual ZdIniLine* Clone() const;

  void Copy(const ZdIniLine& rhs);
  // Key and value absent.
  void Init();

  const char* GetKey() const { return gKey.Get(); }
  const char* GetValue() const { return gValue.Get(); }
  void SetKey(const char* sKey);
  // Passing the pointer already stored, or null while none is stored, changes
  // nothing.
  void SetValue(const char* sValue);
  // A raw "key=value" line: cut at the first "="; the value keeps its blanks
  // and quotes.  A line without "=" is all key and leaves the value as it is.
  void SetLine(const char* sLine);

 private:
  ZdOwnedText gKey;
  ZdOwnedText gValue;
};
