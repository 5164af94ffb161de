// The bytes of a settings file as this program writes it: the section header and
// one "key = value" line per setting, in table order, every line ended by CR LF and
// nothing else (no byte-order mark, no blank line, no comment); after them a
// line for each added key that is set (ConversionSettings.h). Values go in
// unchanged: not trimmed, not quoted, not checked. As in a text-mode write, an LF
// byte inside a value is stored as CR LF.
#pragma once

#include <string>

#include "settings/ConversionSettings.h"

namespace cvt {

std::string SettingsFileText(const ConversionSettings& settings);

}  // namespace cvt
