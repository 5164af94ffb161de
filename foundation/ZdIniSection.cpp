/*
 * Keeps the entries of one section, converts their values between text and numbers, flags or hex
 * bytes, and reads and writes the section's part of a file. The typed getters go through
 * GetString, which copies the value into the shared gValueBuffer, so a pointer it returned is good
 * only until the next getter call. The typed setters build a text and end in SetString. Loading
 * drops outer blanks and one pair of quotes, and writing adds quotes where that would lose bytes.
 */
#include "ZdIniSection.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "ZdException.h"
#include "ZdIO.h"
#include "ZdIniText.h"
#include "ZdText.h"

namespace {

const char kModule[] = "ZdIniSection";

// The value of a hex digit ("0"-"9", "A"-"F"), or -1.
int HexDigit(char c) {
  // Lower-case digits give -1, so GetBinaryString refuses them; SetBinaryString writes upper case.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Checks which characters occur, not their order. An empty text passes too, so in GetInt a value
// of blanks alone goes to ZdLeadingInt and not to the default.
bool IsDecimalText(const char* text) { return std::strspn(text, "-0123456789") == std::strlen(text); }

// A value that would lose bytes when read back bare is written in quotes: one
// whose first or last byte is a blank, or one already wrapped in quotes.
bool NeedsQuotes(const char* value) {
  std::size_t length = std::strlen(value);
  if (length == 0) return false;
  if (ZdIsBlank(value[0]) || ZdIsBlank(value[length - 1])) return true;
  // Such a value gets a second pair, of which SplitLine removes only the outer one. A lone quote
  // is no pair and is written bare, as SplitLine leaves it alone as well.
  return length >= 2 && value[0] == '"' && value[length - 1] == '"';
}

bool HasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

bool IsWritableKey(const char* key) {
  // A "=" in the key would move the cut that SplitLine makes, a leading "[" would end the section
  // in LoadSection, and a leading ";" would make it skip the line.
  return !HasLineBreak(key) && std::strchr(key, '=') == nullptr && key[0] != '[' && key[0] != ';';
}

bool IsWritableName(const char* name) {
  // Uses the same header test by which ZdIniFile finds the section again.
  return ZdIsHeader(name, std::strlen(name)) && !HasLineBreak(name);
}

}  // namespace

ZdIniSection::ZdIniSection(const char* sSectionName) {
  ZdCallPath("Constructor()", kModule, [&] { SetName(sSectionName); });
}

// Copy takes over only the name and the loaded flag, so the lines have to be copied in the
// initializer.
ZdIniSection::ZdIniSection(const ZdIniSection& rhs) : gLines(rhs.gLines) {
  ZdCallPath("Constructor(ZdIniSection &rhs)", kModule, [&] { Copy(rhs); });
}

ZdIniSection* ZdIniSection::Clone() const { return new ZdIniSection(*this); }

void ZdIniSection::Copy(const ZdIniSection& rhs) {
  ZdCallPath("Copy()", kModule, [&] {
    SetName(rhs.GetName());
    gLoaded = rhs.gLoaded;
  });
}

void ZdIniSection::Init() {
  ZdCallPath("Init()", kModule, [&] {
    gName.Reset();
    gValueBuffer.Clear();
    gLoaded = false;
  });
}

void ZdIniSection::SetName(const char* sSectionName) {
  ZdCallPath("SetName()", kModule, [&] {
    // A null keeps the present name. The stored pointer itself is turned away so that the text is
    // not replaced from its own buffer.
    if (sSectionName == nullptr || sSectionName == gName.Get()) return;
    // A name that starts with "[" is taken as already bracketed; "main" becomes "[main]".
    if (sSectionName[0] == '[') {
      gName.Set(sSectionName);
      return;
    }
    ZdString bracketed("[");
    bracketed << sSectionName << "]";
    gName.Set(bracketed.GetCString());
  });
}

int32_t ZdIniSection::GetNumLines() const {
  return ZdCallPath("GetNumLines()", kModule, [&] { return gLines.GetNumElements(); });
}

ZdIniLine* ZdIniSection::GetLine(int32_t lIndex) const {
  return ZdCallPath("GetLine()", kModule, [&] { return gLines.GetElement(lIndex); });
}

int32_t ZdIniSection::FindKey(const char* sKeyName) const {
  return ZdCallPath("FindKey()", kModule, [&]() -> int32_t {
    if (sKeyName == nullptr) return -1;
    // The first match wins, so with a repeated key GetString reads and SetString changes the first
    // line only.
    for (int32_t i = 0; i < gLines.GetNumElements(); ++i)
      if (ZdEqualNoCase(gLines.GetElement(i)->GetKey(), sKeyName)) return i;
    return -1;
  });
}

void ZdIniSection::AddLine(const char* sLine) {
  ZdCallPath("AddLine(char *sLine)", kModule, [&] {
    if (sLine == nullptr || *sLine == '\0') return;
    auto line = std::make_unique<ZdIniLine>(sLine);
    // The unique_ptr keeps the line until the list has it, so a failing AddElement does not leak
    // it.
    gLines.AddElement(line.get());
    line.release();
  });
}

void ZdIniSection::AddLine(const char* sKeyName, const char* sEntry) {
  ZdCallPath("AddLine(char *sKeyName, char *sEntry)", kModule, [&] {
    auto line = std::make_unique<ZdIniLine>(sKeyName, sEntry);
    gLines.AddElement(line.get());
    line.release();
  });
}

const char* ZdIniSection::GetString(const char* sKeyName, const char* sDefault) {
  return ZdCallPath("GetString(char *sKeyName, char *sDefault)", kModule, [&]() -> const char* {
    int32_t index = FindKey(sKeyName);
    // The default stands in only for a missing key; a key whose value is null gives the empty
    // text.
    const char* value = index >= 0 ? gLines.GetElement(index)->GetValue() : sDefault;
    gValueBuffer = value;  // null gives the empty text
    return gValueBuffer.GetCString();
  });
}

char* ZdIniSection::GetString(const char* sKeyName, const char* sDefault, char* sReturn, uint32_t iSize) {
  return ZdCallPath("GetString(char *sKeyName, char *sDefault, char *sReturn)", kModule, [&] {
    const char* value = GetString(sKeyName, sDefault);
    if (sReturn == nullptr || iSize == 0) return sReturn;
    // strncpy adds no terminator when the value fills the space, so the last byte is set by hand.
    // With iSize 4, "abcdef" gives "abc".
    std::strncpy(sReturn, value, iSize - 1);
    sReturn[iSize - 1] = '\0';
    return sReturn;
  });
}

int32_t ZdIniSection::GetInt(const char* sKeyName, int32_t lDefault) {
  return ZdCallPath("GetInt()", kModule, [&] {
    ZdString raw(GetString(sKeyName, ""));
    // The empty default makes a missing key and an empty value look alike, and both give lDefault.
    if (raw.GetIsEmpty()) return lDefault;
    ZdString text = ZdTrimmedCopy(raw.GetCString());
    if (IsDecimalText(text.GetCString())) return ZdLeadingInt(text.GetCString());
    // "0x1F" fails the decimal test because of its x and is handed on as "1F". A text that is
    // neither form, such as "12 px", gives the default.
    if (text.BeginsWith("0x")) return ZdHexAfterPrefix(text.GetCString() + 2, lDefault);
    return lDefault;
  });
}

bool ZdIniSection::GetBool(const char* sKeyName, bool bDefault) {
  return ZdCallPath("GetBool()", kModule, [&] {
    ZdString raw(GetString(sKeyName, ""));
    if (raw.GetIsEmpty()) return bDefault;
    ZdString text = ZdTrimmedCopy(raw.GetCString());
    const char* bare = text.GetCString();
    // A non-empty text that meets none of these tests is false, also when bDefault is true.
    return ZdEqualNoCase(bare, "true") || ZdEqualNoCase(bare, "yes") || ZdLeadingInt(bare) == 1;
  });
}

char* ZdIniSection::GetBinaryString(const char* sKeyName, char* sReturn, uint16_t uSize, char cFill) {
  return ZdCallPath("GetBinaryString()", kModule, [&] {
    const char* text = GetString(sKeyName, "");
    int32_t length = static_cast<int32_t>(std::strlen(text));
    // With uSize 4 the room is 3 bytes, or 6 hex digits; 8 digits raise. With uSize 0 the room is
    // -1, so a non-empty text raises and an empty one writes nothing.
    int32_t room = static_cast<int32_t>(uSize) - 1;  // the last byte stays NUL
    if (uSize > 0) std::memset(sReturn, 0, uSize);
    if (length == 0) {
      if (room > 0) std::memset(sReturn, static_cast<unsigned char>(cFill), static_cast<std::size_t>(room));
      return sReturn;
    }
    if (length / 2 > room) ThrowZdException("sReturn string not big enough", kModule);
    // The division drops an odd last digit: "41424" gives two bytes. The buffer was zeroed above,
    // so the bytes behind the data are 0.
    for (int32_t i = 0; i < length / 2; ++i) {
      int high = HexDigit(text[2 * i]);
      int low = HexDigit(text[2 * i + 1]);
      if (high < 0 || low < 0) ThrowZdException("Invalid binary string", kModule);
      // "4A" gives 4 * 16 + 10 = 74.
      sReturn[i] = static_cast<char>(high * 16 + low);
    }
    return sReturn;
  });
}

void ZdIniSection::SetString(const char* sKeyName, const char* sValue) {
  ZdCallPath("SetString()", kModule, [&] {
    if (sKeyName == nullptr || sValue == nullptr) return;
    int32_t index = FindKey(sKeyName);
    if (index < 0) {
      if (*sValue != '\0') AddLine(sKeyName, sValue);
    } else if (*sValue != '\0') {
      gLines.GetElement(index)->SetValue(sValue);
    } else {
      // An empty value removes the key, and so does SetBinaryString with a count of 0.
      gLines.RemoveElement(index);
    }
  });
}

void ZdIniSection::SetInt(const char* sKeyName, int32_t lValue) {
  ZdCallPath("SetInt()", kModule, [&] {
    // The longest text, "-2147483648", takes 11 characters and a terminator, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(lValue));
    SetString(sKeyName, text);
  });
}

void ZdIniSection::SetBool(const char* sKeyName, bool bValue) {
  ZdCallPath("SetBool()", kModule, [&] { SetString(sKeyName, bValue ? "true" : "false"); });
}

void ZdIniSection::SetBinaryString(const char* sKeyName, const char* sBytes, uint16_t uCount) {
  ZdCallPath("SetBinaryString()", kModule, [&] {
    static const char kDigits[] = "0123456789ABCDEF";
    ZdString hex;
    for (uint16_t i = 0; i < uCount; ++i) {
      // Without the cast a byte above 0x7F could be negative and give a bad index. 0xC8 gives the
      // indexes 12 and 8, so "C8".
      unsigned char byte = static_cast<unsigned char>(sBytes[i]);
      hex << kDigits[byte >> 4] << kDigits[byte & 0x0F];
    }
    SetString(sKeyName, hex.GetCString());
  });
}

void ZdIniSection::SplitLine(const char* sLine, ZdString& sKey, ZdString& sValue) {
  ZdCallPath("SplitLine()", kModule, [&] {
    const char* line = sLine == nullptr ? "" : sLine;
    const char* equals = std::strchr(line, '=');
    std::size_t key_length = equals == nullptr ? std::strlen(line) : static_cast<std::size_t>(equals - line);
    sKey = ZdTrimmedCopy(line, key_length);
    sValue = ZdTrimmedCopy(equals == nullptr ? "" : equals + 1);
    uint32_t length = sValue.GetLength();
    // The length test keeps a lone quote from counting as both ends. Blanks were trimmed before
    // the quotes come off, so those inside the quotes survive.
    if (length >= 2 && sValue.BeginsWith("\"") && sValue.EndsWith('"')) {
      sValue.Truncate(length - 1);
      sValue.Remove(0, 1);
    }
  });
}

void ZdIniSection::LoadSection(ZdIO& file) {
  ZdCallPath("LoadSection()", kModule, [&] {
    ZdString line, key, value;
    for (;;) {
      // Remembered so that the header of the next section can be put back for whoever reads the
      // file next.
      int64_t position = file.GetPosition();
      if (file.ReadLine(line) == 0) break;
      ZdString trimmed = ZdTrimmedCopy(line.GetCString());
      if (trimmed.BeginsWith("[")) {
        file.Seek(position, 0);
        break;
      }
      // Comments and empty lines are not stored, so a later write of the document leaves them out.
      if (trimmed.GetIsEmpty() || trimmed.BeginsWith(";")) continue;
      SplitLine(trimmed.GetCString(), key, value);
      // The form with two arguments stores the value as SplitLine left it; the other would search
      // for "=" again.
      AddLine(key.GetCString(), value.GetCString());
    }
    // Set also when no line was found, so that an empty section is not read again.
    gLoaded = true;
  });
}

// Expects a name that is not null; Write tests for that first.
void ZdIniSection::CheckWritable() const {
  if (!IsWritableName(GetName()))
    ThrowZdException("Cannot write the section name \"%s\"; it would not read back.", kModule, GetName());
  for (int32_t i = 0; i < gLines.GetNumElements(); ++i) {
    const ZdIniLine* line = gLines.GetElement(i);
    if (!IsWritableKey(line->GetKey()) || HasLineBreak(line->GetValue()))
      ThrowZdException("Cannot write the key \"%s\"; it or its value would not read back.", kModule,
                       line->GetKey());
  }
}

void ZdIniSection::Write(ZdIO& file) const {
  ZdCallPath("Write()", kModule, [&] {
    if (GetName() == nullptr) ThrowZdException("Cannot write a section which does not have a name.", kModule);
    // Comes before the check, so a name that could not be read back raises only when the section
    // has lines.
    if (gLines.GetIsEmpty()) return;
    // Covers all lines before the first write, so a refused section leaves none of its text in the
    // file.
    CheckWritable();
    file.WriteLine(GetName());
    // Declared outside the if because value points into it until WriteLine has run.
    ZdString quoted;
    for (int32_t i = 0; i < gLines.GetNumElements(); ++i) {
      const ZdIniLine* line = gLines.GetElement(i);
      const char* value = line->GetValue() == nullptr ? "" : line->GetValue();
      file.Write(line->GetKey(), std::strlen(line->GetKey()));
      file.Write("=", 1);
      if (NeedsQuotes(value)) {
        quoted.Clear();
        quoted << "\"" << value << "\"";
        value = quoted.GetCString();
      }
      file.WriteLine(value);
    }
    // An empty line sets the sections apart; LoadSection skips it.
    file.WriteLine("");
  });
}
