// The report block of ICDException on standard output: the one text this
// program writes to standard output for an error, which only the window
// prints. It is a library of its own so that nothing else links it.
#include <cstdio>

#include "engine/ICDException.h"

void ICDException::Print() const {
  std::printf("ICD Conversion Exception: \n");
  std::printf("  Message:   %s\n", GetMessage());
  std::printf("  Module:    %s\n", GetModule());
  std::printf("  Call Path: %s\n", GetCallPath());
  std::printf("  Level:     %d\n\n", static_cast<int>(static_cast<signed char>(GetLevel())));
}
