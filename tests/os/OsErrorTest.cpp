/*
 * Checks that system error codes become non-empty text, even for zero or an unlikely number, and
 * that a stored last error reads back.
 */
#include "OsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(ErrorText, GivesTheSystemTextOrAReadableFallback) {
#ifdef _WIN32
  const std::string text = os::ErrorText(2);  // ERROR_FILE_NOT_FOUND
  EXPECT_FALSE(text.empty());
  // Line breaks would split a message.
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
#else
  EXPECT_EQ(os::ErrorText(ENOENT), std::strerror(ENOENT));
#endif
  EXPECT_FALSE(os::ErrorText(0).empty());
  EXPECT_FALSE(os::ErrorText(987654).empty());
  os::SetLastErrorCode(EACCES);
  EXPECT_EQ(os::LastErrorCode(), EACCES);
}

}  // namespace
