// An INI document read from arbitrary bytes: opened with and without loading
// all sections at once, then every getter on every key of every section, and
// a look-up of every section by its name.
//
// Any byte sequence must give a document or a ZdException; a crash, a hang,
// a leak or a sanitizer report is a fault. Checked too: both ways of loading
// give the same sections and entries, and a key found by FindKey is the first
// entry of that key.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "ZdException.h"
#include "ZdIniFile.h"
#include "ZdIniLine.h"
#include "ZdIniSection.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "IniFuzz: %s\n", what);
  std::abort();
}

// Every getter on one key; returns what they gave, as one text, so that two
// documents can be compared.
std::string ReadEveryGetter(ZdIniSection& section, const char* key, uint16_t binarySize) {
  std::string seen = section.GetString(key, "default");
  char buffer[32];
  seen += '|';
  seen += section.GetString(key, "default", buffer, sizeof buffer);
  seen += '|' + std::to_string(section.GetInt(key, -7));
  seen += section.GetBool(key, true) ? "|T" : "|F";
  std::vector<char> bytes(binarySize + 1u, '\x55');
  try {
    section.GetBinaryString(key, bytes.data(), binarySize, '#');
    if (bytes[binarySize] != '\x55') Fail("GetBinaryString wrote past its buffer");
    seen.append(bytes.data(), binarySize);
  } catch (const ZdException& error) {
    seen += error.GetMessage();  // not hex, or too long for the buffer
  }
  return seen;
}

std::string ReadDocument(const std::string& path, bool loadAll, uint16_t binarySize) {
  std::string seen;
  try {
    ZdIniFile document(path.c_str(), loadAll, false);
    for (int32_t s = 0; s < document.GetNumSections(); ++s) {
      ZdIniSection* section = document.GetSection(s);
      seen += std::string("\n") + section->GetName() + "\n";
      for (int32_t i = 0; i < section->GetNumLines(); ++i) {
        const char* stored = section->GetLine(i)->GetKey();
        const std::string key = stored != nullptr ? stored : "";
        const int32_t found = section->FindKey(key.c_str());
        if (found < 0 || found > i) Fail("FindKey missed a key of the section");
        seen += key + "=" + ReadEveryGetter(*section, key.c_str(), binarySize) + "\n";
      }
      if (document.GetSection(section->GetName()) == nullptr) Fail("a section is not found by its name");
    }
  } catch (const ZdException& error) {
    seen += std::string("error: ") + error.GetMessage();
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto binarySize = input.ConsumeIntegralInRange<uint16_t>(0, 40);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  const std::string path = fuzzfiles::Path("settings.ini");
  fuzzfiles::Put(path, bytes);
  const std::string atOnce = ReadDocument(path, true, binarySize);
  const std::string onDemand = ReadDocument(path, false, binarySize);
  if (atOnce != onDemand) Fail("loading at once and on demand give different documents");
  if (fuzzfiles::Get(path) != bytes) Fail("reading changed the file");
  return 0;
}
