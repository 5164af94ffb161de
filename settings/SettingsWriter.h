// Writes a settings file whole, in the program's own layout (SettingsLayout.h),
// replacing the file atomically (AtomicFile.h): on any failure the old file is
// left byte for byte as it was and FileWriteError names the file and the reason.
#pragma once

#include <string>

#include "settings/AtomicFile.h"
#include "settings/ConversionSettings.h"

namespace cvt {

void WriteSettings(const std::string& path, const ConversionSettings& settings);

}  // namespace cvt
