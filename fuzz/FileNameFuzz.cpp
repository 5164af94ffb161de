// ZdFileName::Set on arbitrary text (made absolute by the operating system),
// and the Windows-style split of the same text taken as absolute.
//
// Checked on every input: Set either raises a ZdException or leaves four parts
// whose concatenation is the full path; the drive, directory and extension
// have their documented shapes; on POSIX the result is absolute with an empty
// drive; and setting the full path again gives the same four parts (for a
// name without blanks or control bytes at its ends).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ZdException.h"
#include "ZdFileName.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "FileNameFuzz: %s for \"", what);
  for (const unsigned char c : text) std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02x", c);
  std::fprintf(stderr, "\"\n");
  std::abort();
}

std::string Parts(const ZdFileName& name) {
  return std::string(name.GetDrive()) + "\x01" + name.GetDirectory() + "\x01" + name.GetFileName() + "\x01" +
         name.GetExtension();
}

// True when trimming would take a byte off either end (a byte that read as a
// signed 8-bit number is at most 32).
bool HasTrimmableEnd(const std::string& text) {
  return !text.empty() && (static_cast<signed char>(text.front()) <= 32 || static_cast<signed char>(text.back()) <= 32);
}

void CheckShape(ZdFileName& name, const std::string& text) {
  const std::string drive = name.GetDrive();
  const std::string directory = name.GetDirectory();
  const std::string extension = name.GetExtension();
  const char separator = name.GetStyle().separator;
  if (drive + directory + name.GetFileName() + extension != name.GetFullPath()) Fail("parts do not make the path", text);
  if (!directory.empty() && directory.back() != separator) Fail("directory without a closing separator", text);
  if (!extension.empty() && extension.front() != '.') Fail("extension without its dot", text);
  if (!drive.empty() && drive.back() != ':' && drive.rfind("\\\\", 0) != 0) Fail("malformed drive", text);
  if (!name.GetStyle().hasDrives && !drive.empty()) Fail("a drive on POSIX", text);
}

void CheckNativeSet(const std::string& text) {
  ZdFileName name;
  try {
    name.Set(text.c_str());
  } catch (const ZdException&) {
    return;  // a text the system cannot resolve
  }
  CheckShape(name, text);
  const std::string full = name.GetFullPath();
  if (!full.empty() && full.front() != '/') Fail("Set did not make the path absolute", text);
  // The system resolves the name before it is trimmed, so a name with blanks or
  // control bytes at its ends may resolve differently once they are gone.
  if (HasTrimmableEnd(text)) return;
  ZdFileName again;
  again.Set(full.c_str());
  if (Parts(again) != Parts(name)) Fail("setting the full path again changed the parts", text);
}

void CheckWindowsSplit(const std::string& text) {
  ZdFileName name(nullptr, ZdWindowsPathStyle);
  try {
    name.SetFromAbsolute(text.c_str());
  } catch (const ZdException&) {
    return;  // an invalid network name
  }
  CheckShape(name, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string raw(reinterpret_cast<const char*>(data), size);
  const std::string text = raw.substr(0, raw.find('\0'));  // the name is a C string
  CheckNativeSet(text);
  CheckWindowsSplit(text);
  return 0;
}
