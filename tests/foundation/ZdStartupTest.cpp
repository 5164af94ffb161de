/*
 * Checks that ZdStartup fills the global registries in a fixed order and that ZdShutdown sets
 * their pointers back to null. Both tests work on the same process-wide globals, so each one ends
 * with ZdShutdown, and the first also begins with it to start from a known state.
 */
#include "ZdStartup.h"

#include <gtest/gtest.h>

#include <string>

#include "ZdException.h"
#include "ZdIOLock.h"

namespace {

TEST(ZdStartup, BuildsTheRegistriesInTheirOrder) {
  ZdShutdown();
  ZdStartup();
  ZdStartup();  // a second run replaces the first
  ASSERT_NE(gFormatLib, nullptr);
  EXPECT_EQ(gCurrentFormatLib, gFormatLib);
  ASSERT_EQ(gFileTypeRegistry->GetNumElements(), 4);
  const ZdFileType* types[] = {&TXDFileType, &CBFFileType, &GZipFileType, &PADFileClusteredType};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gFileTypeRegistry->GetElement(i), types[i]);
  struct Flag {
    const char* name;
    uint32_t value;
  };
  // The expected order follows the flag names alphabetically, not their values, which run 1, 8, 2,
  // 4.
  const Flag flags[] = {{"Hidden", 1}, {"ReadOnly", 8}, {"Required", 2}, {"System", 4}};
  ASSERT_EQ(gFlagTypeRegistry->GetNumElements(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(gFlagTypeRegistry->GetElement(i)->name, flags[i].name);
    EXPECT_EQ(gFlagTypeRegistry->GetElement(i)->value, flags[i].value);
  }
  EXPECT_EQ(ZdIOSystem::GetOSCapabilities(), 7u);
  ZdShutdown();
}

TEST(ZdShutdown, ReleasesEverythingAndMayRunTwice) {
  ZdStartup();
  delete[] ZdAllocate(10);
  ZdShutdown();
  ZdShutdown();
  EXPECT_EQ(gFormatLib, nullptr);
  EXPECT_EQ(gCurrentFormatLib, nullptr);
  EXPECT_EQ(gFileTypeRegistry, nullptr);
  EXPECT_EQ(gFlagTypeRegistry, nullptr);
  EXPECT_FALSE(ZdHasEmergencyReserve());
  EXPECT_EQ(ZdIOSystem::GetOSCapabilities(), 7u);  // keeps its value
  delete[] ZdAllocate(10);                         // services keep working and retake the reserve
  EXPECT_TRUE(ZdHasEmergencyReserve());
  // The allocation above took the emergency reserve again, so another shutdown is needed to give
  // it back.
  ZdShutdown();
}

}  // namespace
