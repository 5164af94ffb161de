/*
 * Holds the process-wide registries and controls their lifetime. The type singletons are static
 * objects, while the registries live on the heap and store the singletons' addresses. The global
 * pointers change without a lock, so start-up and shutdown must not run beside code that uses
 * them.
 */
#include "ZdStartup.h"

#include "ZdException.h"
#include "ZdIOLock.h"

ZdFileType TXDFileType{"TXD"};
ZdFileType CBFFileType{"CBF"};
ZdFileType GZipFileType{"GZip"};
ZdFileType PADFileClusteredType{"PADClustered"};

ZdFlagType HiddenFlagType{"Hidden", 1, "Field is invisible"};
ZdFlagType RequiredFlagType{"Required", 2, "Field must have a value"};
ZdFlagType SystemFlagType{"System", 4, "Field is not used for user data"};
ZdFlagType ReadOnlyFlagType{"ReadOnly", 8, "Field can not be updated"};

ZdFormatLib* gFormatLib = nullptr;
ZdFormatLib* gCurrentFormatLib = nullptr;
ZdFileTypeRegistry* gFileTypeRegistry = nullptr;
ZdFlagTypeRegistry* gFlagTypeRegistry = nullptr;

namespace {

// Taking the pointer by reference lets it be nulled after the delete, so a second call deletes
// null, which does nothing.
template <class Object>
void Destroy(Object*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

void ZdStartup() {
  Destroy(gFormatLib);
  // A second pointer to the same library, not an owner, so it is cleared and not deleted.
  gCurrentFormatLib = nullptr;
  gFormatLib = new ZdFormatLib();
  gCurrentFormatLib = gFormatLib;

  Destroy(gFileTypeRegistry);
  gFileTypeRegistry = new ZdFileTypeRegistry();
  for (ZdFileType* type : {&TXDFileType, &CBFFileType, &GZipFileType, &PADFileClusteredType})
    gFileTypeRegistry->AddElement(type);

  Destroy(gFlagTypeRegistry);
  gFlagTypeRegistry = new ZdFlagTypeRegistry();
  for (ZdFlagType* type : {&HiddenFlagType, &RequiredFlagType, &SystemFlagType, &ReadOnlyFlagType})
    gFlagTypeRegistry->AddElement(type);

  ZdIOSystem::SetOSCapabilities();
}

void ZdShutdown() {
  Destroy(gFormatLib);
  gCurrentFormatLib = nullptr;
  Destroy(gFileTypeRegistry);
  Destroy(gFlagTypeRegistry);
  ZdReleaseEmergencyReserve();
}
