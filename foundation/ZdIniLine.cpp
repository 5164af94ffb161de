/*
 * Holds one key and one value as owned texts, set singly or cut from a raw line. Constructors and
 * Copy go through the setters, so the key is trimmed however the line is made.
 */
#include "ZdIniLine.h"

#include <string>

#include "ZdException.h"
#include "ZdText.h"

namespace {
const char kModule[] = "ZdIniLine";
}

ZdIniLine::ZdIniLine(const char* sLine) {
  ZdCallPath("Constructor(char *sLine)", kModule, [&] {
    if (sLine != nullptr) SetLine(sLine);
  });
}

ZdIniLine::ZdIniLine(const char* sKey, const char* sValue) {
  ZdCallPath("Constructor(char *sKey, char *sValue)", kModule, [&] {
    SetKey(sKey);
    SetValue(sValue);
  });
}

ZdIniLine::ZdIniLine(const ZdIniLine& rhs) {
  ZdCallPath("Constructor(ZdIniLine &rhs)", kModule, [&] { Copy(rhs); });
}

ZdIniLine* ZdIniLine::Clone() const { return new ZdIniLine(*this); }

void ZdIniLine::Copy(const ZdIniLine& rhs) {
  ZdCallPath("Copy()", kModule, [&] {
    SetKey(rhs.GetKey());
    SetValue(rhs.GetValue());
  });
}

void ZdIniLine::Init() {
  ZdCallPath("Init()", kModule, [&] {
    gKey.Reset();
    gValue.Reset();
  });
}

void ZdIniLine::SetKey(const char* sKey) {
  ZdCallPath("SetKey()", kModule, [&] {
    gKey.Set(sKey);
    // Trims the stored copy in place; the caller's text is not touched.
    ZdTrimBlanks(gKey.Get());
  });
}

void ZdIniLine::SetValue(const char* sValue) {
  ZdCallPath("SetValue()", kModule, [&] {
    if (sValue == nullptr && gValue.Get() == nullptr) return;
    gValue.Set(sValue);
  });
}

void ZdIniLine::SetLine(const char* sLine) {
  ZdCallPath("SetLine()", kModule, [&] {
    std::string line = sLine == nullptr ? std::string() : std::string(sLine);
    std::string::size_type equals = line.find('=');
    if (equals != std::string::npos) {
      // The value must be taken before the resize, which cuts off the part it lies in. "name =
      // x=1" gives the key "name" and the value " x=1", with its blank and its second "=".
      SetValue(line.c_str() + equals + 1);
      line.resize(equals);
    }
    SetKey(line.c_str());
  });
}
