// ZdIniSection: one named section of an INI document and its entries.
//
// Guarantees:
// - The name is stored with its brackets ("[Name]"); lookups of keys ignore
//   ASCII letter case and the first matching entry wins.
// - The section owns its entries; copies are deep.
// - GetString(key, default) returns a text owned by the section, valid until the
//   next read of any value of this section.
// - Write() produces lines that read back as the same keys and values: values
//   whose ends would be trimmed or unquoted on reading are written in quotes,
//   and an entry or name that cannot be one INI line (a line break, a key with
//   "=" or starting with "[" or ";") is refused with a ZdException before any of
//   this section's lines are written.
// - Bad file content is data: any bytes give entries or a ZdException.
#pragma once

#include <cstdint>

#include "ZdIniLine.h"
#include "ZdOwnedText.h"
#include "ZdString.h"
#include "ZdVector.h"

class ZdIO;

class ZdIniSection {
 public:
  explicit ZdIniSection(const char* sSectionName = nullptr);
  ZdIniSection(const ZdIniSection& rhs);
  ZdIniSection& operator=(const ZdIniSection&) = delete;
  virtual ~ZdIniSection() = default;
  virtual ZdIniSection* Clone() const;

  // Name and loaded flag of rhs; the entries are not touched.
  void Copy(const ZdIniSection& rhs);
  // Name and value buffer absent, not loaded.
  void Init();

  const char* GetName() const { return gName.Get(); }
  // Ignored for null or the stored pointer; a name without a leading "[" is
  // stored as "[name]".
  void SetName(const char* sSectionName);
  bool GetLoaded() const { return gLoaded; }
  void SetLoaded(bool bLoaded) { gLoaded = bLoaded; }

  int32_t GetNumLines() const;
  ZdIniLine* GetLine(int32_t lIndex) const;
  // Index of the first entry with this key (any letter case), or -1.
  int32_t FindKey(const char* sKeyName) const;
  // A raw "key=value" line; null and empty lines add nothing.
  void AddLine(const char* sLine);
  void AddLine(const char* sKeyName, const char* sEntry);

  const char* GetString(const char* sKeyName, const char* sDefault);
  // Copies at most iSize - 1 bytes of the value and NUL-fills the rest of the
  // buffer.
  char* GetString(const char* sKeyName, const char* sDefault, char* sReturn, uint32_t iSize);
  // Decimal digits (with "-"), or hexadecimal after "0x"; anything else gives
  // the default.
  int32_t GetInt(const char* sKeyName, int32_t lDefault);
  // "true" or "yes" (any case) or the number 1.
  bool GetBool(const char* sKeyName, bool bDefault);
  // Bytes from upper-case hex pairs; an absent value fills the buffer with
  // `cFill`.
  char* GetBinaryString(const char* sKeyName, char* sReturn, uint16_t uSize, char cFill);

  // An empty value removes the key; a new key is appended.
  void SetString(const char* sKeyName, const char* sValue);
  void SetInt(const char* sKeyName, int32_t lValue);
  void SetBool(const char* sKeyName, bool bValue);
  void SetBinaryString(const char* sKeyName, const char* sBytes, uint16_t uCount);

  // Cuts a raw line at its first "=" into a trimmed key and a trimmed value,
  // then takes one pair of enclosing double quotes off the value.
  static void SplitLine(const char* sLine, ZdString& sKey, ZdString& sValue);

  // Reads entries from the file's position up to the next line that starts
  // with "[" (left unread) or the end; marks the section loaded.
  void LoadSection(ZdIO& file);
  // Writes the name, the entries and an empty line; nothing when there are no
  // entries.
  void Write(ZdIO& file) const;

 private:
  void CheckWritable() const;

  ZdPointerVector<ZdIniLine, ZdVector<ZdIniLine*> > gLines;
  ZdOwnedText gName;
  ZdString gValueBuffer;
  bool gLoaded = false;
};
