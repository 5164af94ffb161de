#include "settings/SettingsLayout.h"

namespace cvt {
namespace {

// Appends a line and its end the way a text-mode file stores them.
void AppendTextLine(std::string& out, const std::string& line) {
  for (char c : line) {
    if (c == '\n') out += '\r';
    out += c;
  }
  out += "\r\n";
}

}  // namespace

std::string SettingsFileText(const ConversionSettings& settings) {
  std::string out;
  AppendTextLine(out, std::string("[") + kSectionName + "]");
  for (const KeyInfo& k : kKeys) AppendTextLine(out, std::string(k.key) + " = " + settings[k.field]);
  for (const KeyInfo& k : kAddedKeys)
    if (!settings[k.field].empty()) AppendTextLine(out, std::string(k.key) + " = " + settings[k.field]);
  return out;
}

}  // namespace cvt
