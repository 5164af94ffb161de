// TConvert::Convert on arbitrary site, histology and behavior texts, with
// output buffers of correct and of wrong lengths.
//
// Checked on every input: a wrong output length raises the ICDException of the
// first bad buffer; otherwise the outputs come back as 4, 1 and 4 characters,
// flags characters 2-4 are exactly what CheckInvalid says, an invalid record
// keeps "9999" and "9", and the result agrees with the flags.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/ICDException.h"
#include "engine/TConvert.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "ConvertFuzz: %s (%s)\n", what, detail.c_str());
  std::abort();
}

bool IsDigitText(const char* text, std::size_t length) {
  if (std::strlen(text) != length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

int ExpectedResult(const char* flags) {
  if (std::strncmp(flags + 1, "000", 3) != 0) return 1;
  if (flags[0] == '1') return 2;
  if (flags[0] == '2') return 3;
  return 0;
}

// The message of the first output buffer whose text has the wrong length.
const char* LengthError(std::size_t histology, std::size_t behavior, std::size_t flags) {
  if (histology != 4) return "ICD-O-3 Histology string is not length 4";
  if (behavior != 1) return "ICD-O-3 Behavior string is not length 1";
  if (flags != 4) return "Flags string is not length 4";
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Mostly the lengths a caller must pass; now and then a wrong one.
  const bool wrongLengths = input.ConsumeIntegralInRange<int>(0, 15) == 0;
  const std::size_t histologyLength = wrongLengths ? input.ConsumeIntegralInRange<std::size_t>(0, 6) : 4;
  const std::size_t behaviorLength = wrongLengths ? input.ConsumeIntegralInRange<std::size_t>(0, 6) : 1;
  const std::size_t flagsLength = wrongLengths ? input.ConsumeIntegralInRange<std::size_t>(0, 6) : 4;
  const std::string site = input.ConsumeRandomLengthString(8);
  const std::string histology = input.ConsumeRandomLengthString(8);
  const std::string behavior = input.ConsumeRemainingBytesAsString();
  const std::string what = "site '" + site + "' histology '" + histology + "' behavior '" + behavior + "'";

  // Buffers with room for the text the engine writes: 4, 1 and 4 characters.
  char icd3Histology[8] = {};
  char icd3Behavior[8] = {};
  char flags[8] = {};
  std::memset(icd3Histology, 'x', histologyLength);
  std::memset(icd3Behavior, 'x', behaviorLength);
  std::memset(flags, 'x', flagsLength);

  const char* lengthError = LengthError(histologyLength, behaviorLength, flagsLength);
  int result = 0;
  try {
    result = TConvert::Convert(site.c_str(), histology.c_str(), behavior.c_str(), icd3Histology, icd3Behavior, flags);
  } catch (const ICDException& error) {
    if (lengthError == nullptr || std::strcmp(error.GetMessage(), lengthError) != 0)
      Fail("unexpected ICDException", std::string(error.GetMessage()) + " for " + what);
    if (std::strcmp(error.GetCallPath(), "Convert() of TConvert") != 0) Fail("wrong call path", what);
    return 0;
  }
  if (lengthError != nullptr) Fail("a wrong output length was accepted", what);

  if (!IsDigitText(icd3Histology, 4) || !IsDigitText(icd3Behavior, 1)) Fail("ICD-O-3 codes not digits", what);
  if (std::strlen(flags) != 4 || std::strchr("012", flags[0]) == nullptr) Fail("bad hand-review code", what);
  for (int i = 1; i < 4; ++i)
    if (flags[i] != '0' && flags[i] != '1') Fail("bad flags character", what);

  char checked[5] = "0000";
  const int invalid = TConvert::CheckInvalid(site.c_str(), histology.c_str(), behavior.c_str(), checked);
  // Flags 2 and 4 come from the checks alone; flag 3 may also be set by a
  // histology that passes the range check but has no ICD-O-2 meaning.
  if (flags[1] != checked[1] || flags[3] != checked[3]) Fail("flags 2 and 4 differ from CheckInvalid", what);
  if (checked[2] == '1' && flags[2] != '1') Fail("flag 3 lost an invalid histology", what);
  if (invalid != (std::strncmp(checked + 1, "000", 3) != 0)) Fail("CheckInvalid result disagrees with its flags", what);
  if (invalid == 1 && (std::strcmp(icd3Histology, "9999") != 0 || std::strcmp(icd3Behavior, "9") != 0 ||
                       flags[0] != '0'))
    Fail("an invalid record was converted", what);
  if (flags[2] == '1' && (std::strcmp(icd3Histology, "9999") != 0 || std::strcmp(icd3Behavior, "9") != 0))
    Fail("an invalid histology was converted", what);
  if (result != ExpectedResult(flags)) Fail("result disagrees with the flags", what);
  return 0;
}
