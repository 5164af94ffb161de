/*
 * Runs a progress line against a temporary file standing in for the terminal and compares the
 * exact characters written.
 */
#include "cli/ProgressLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Drawn(bool enabled, std::uint64_t total, bool clear) {
  std::FILE* terminal = std::tmpfile();
  ProgressLine line(terminal, enabled);
  line.Progress(total / 4, total);
  line.Progress(total / 4 + 1, total);  // same percent: not drawn again
  line.Progress(total / 2, total);
  if (clear) line.Clear();
  // The write position is the count of characters drawn, so it is taken before the rewind resets
  // it.
  std::string text(static_cast<std::size_t>(std::ftell(terminal)), '\0');
  std::rewind(terminal);
  text.resize(std::fread(text.data(), 1, text.size(), terminal));
  std::fclose(terminal);
  return text;
}

TEST(ProgressLine, DrawsPercentOnlyOnATerminalForLargeInputs) {
  const std::uint64_t large = ProgressLine::kLargeInput * 2;
  EXPECT_EQ(Drawn(true, large, false), "\rConverting...  25%\rConverting...  50%");
  // Twenty blanks cover the 18 characters of "Converting...  50%".
  EXPECT_EQ(Drawn(true, large, true), "\rConverting...  25%\rConverting...  50%\r" + std::string(20, ' ') + "\r");
  EXPECT_EQ(Drawn(false, large, true), "");
  // Below the threshold even Clear writes nothing.
  EXPECT_EQ(Drawn(true, ProgressLine::kLargeInput - 1, true), "");
}

}  // namespace
