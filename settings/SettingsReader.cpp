#include "settings/SettingsReader.h"

#include "ZdFileName.h"
#include "ZdIniFile.h"

namespace cvt {
namespace {

// Read access, as every reader of an INI document in this program opens it.
constexpr uint32_t kReadAccessFlags = ZdIniFile::kReadFlags;

std::string ReadValue(ZdIniSection& section, const KeyInfo& key) {
  if (key.kind == ValueKind::Text) return section.GetString(key.key, "");
  return std::to_string(section.GetInt(key.key, 0));
}

// An added key that the file does not hold stays unset (empty).
std::string ReadAddedValue(ZdIniSection& section, const KeyInfo& key) {
  return section.FindKey(key.key) < 0 ? std::string() : ReadValue(section, key);
}

}  // namespace

ConversionSettings ReadSettings(const std::string& path) {
  ZdFileName name(path.c_str());
  ZdIniFile document(name.GetFullPath(), /*bLoadAll=*/true, /*bCreate=*/false, kReadAccessFlags, kMaxSettingsFileBytes);
  ZdIniSection& section = *document.GetSection(kSectionName);
  ConversionSettings settings;
  for (const KeyInfo& key : kKeys) settings[key.field] = ReadValue(section, key);
  for (const KeyInfo& key : kAddedKeys) settings[key.field] = ReadAddedValue(section, key);
  return settings;
}

}  // namespace cvt
