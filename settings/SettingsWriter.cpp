/*
 * Builds the whole file text in memory before the target is replaced with it.
 */
#include "settings/SettingsWriter.h"

#include "settings/SettingsLayout.h"

namespace cvt {

void WriteSettings(const std::string& path, const ConversionSettings& settings) {
  ReplaceFileAtomically(path, SettingsFileText(settings));
}

}  // namespace cvt
