#include "OsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(ErrorText, GivesTheSystemTextOrAReadableFallback) {
  EXPECT_EQ(os::ErrorText(ENOENT), std::strerror(ENOENT));
  EXPECT_FALSE(os::ErrorText(0).empty());
  EXPECT_FALSE(os::ErrorText(987654).empty());
  os::SetLastErrorCode(EACCES);
  EXPECT_EQ(os::LastErrorCode(), EACCES);
}

}  // namespace
