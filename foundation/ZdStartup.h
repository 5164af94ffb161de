// Library start-up and shutdown and the process-wide registries.
//
// Guarantees:
// - ZdStartup builds the registries (an empty format library, the four
//   file types in their fixed order, the four flag types ordered by name)
//   and records the OS capability word.  It may run more than once: each
//   run first destroys what an earlier run built.
// - ZdShutdown destroys the registries and releases the emergency memory
//   reserve; it may run without start-up or twice.  The library's ordinary
//   services keep working afterwards; the capability word keeps its value.
// - The registries are kept as plain lists of names and values: the record
//   engine that would read them is not part of this build.
#pragma once

#include <cstdint>
#include <cstring>

#include "ZdVector.h"

// An (empty) library of display formats.
struct ZdFormatLib {};

struct ZdFileType {
  const char* name;
};

struct ZdFlagType {
  const char* name;
  uint32_t value;
  const char* description;
  bool operator<(const ZdFlagType& other) const { return std::strcmp(name, other.name) < 0; }
  bool operator==(const ZdFlagType& other) const { return std::strcmp(name, other.name) == 0; }
};

// The four file-type and flag-type singletons; the registries point at them.
extern ZdFileType TXDFileType, CBFFileType, GZipFileType, PADFileClusteredType;
extern ZdFlagType HiddenFlagType, RequiredFlagType, SystemFlagType, ReadOnlyFlagType;

using ZdFileTypeRegistry = ZdVector<ZdFileType*>;
using ZdFlagTypeRegistry =
    ZdSortedVector<ZdFlagType*, ZdVector<ZdFlagType*>, ZdPredicateLess<ZdFlagType>, ZdPredicateEqual<ZdFlagType>>;

// Process-wide state, null until start-up and after shutdown.
extern ZdFormatLib* gFormatLib;
extern ZdFormatLib* gCurrentFormatLib;
extern ZdFileTypeRegistry* gFileTypeRegistry;
extern ZdFlagTypeRegistry* gFlagTypeRegistry;

void ZdStartup();
void ZdShutdown();
