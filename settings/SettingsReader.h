// Reads a settings file the way File > Open reads it, into the eleven texts that
// go into the edit boxes, and the added keys (ConversionSettings.h): read the
// same way when present, empty when the file does not hold them.
//
// The name is made absolute with ZdFileName and the file is read as an INI
// document (ZdIniFile, every section at once, read access): any INI text is
// accepted, keys match without regard to case, blanks around "=" and one pair of
// surrounding double quotes are dropped. Only the section "Conversion
// Information" and its eleven keys count; a missing section or key gives the
// defaults. Text keys come back as stored (default empty); number keys come back
// through GetInt (default 0) as signed decimal text, so "0x1A" gives "26" and
// "12abc" gives "0".
//
// A settings file is a dozen short lines: a file longer than
// kMaxSettingsFileBytes (a pipe or device that never ends too) is refused with
// an error naming it, after reading at most that much. A UTF-8 byte-order mark
// at its start is skipped.
//
// Reading never creates a file: a missing file, one that cannot be read, or one
// the INI reader rejects raises the library's ZdException, and nothing is
// returned. The file is never written.
#pragma once

#include <string>

#include "platform/InputLimits.h"
#include "settings/ConversionSettings.h"

namespace cvt {

inline constexpr long long kMaxSettingsFileBytes = limits::kLargestSettingsFile;

ConversionSettings ReadSettings(const std::string& path);

}  // namespace cvt
