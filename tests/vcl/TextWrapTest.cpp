/*
 * Checks the two halves of fitting a message into a box: WrapText breaks a text at a limit counted
 * in bytes, and WrapWidth picks a width from measured pieces. A table of exact results is followed
 * by a long message wrapped at three limits, where the checks hold for whichever breaks are
 * chosen.
 */
#include "vcl/TextWrap.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

using vcl::WrapText;

TEST(WrapText, BreaksLongLinesAtSpacesThenSeparatorsThenAnywhere) {
  // In the UTF-8 case "ab" and a two-byte character would make 4 bytes, over the limit of 3, so
  // the break comes before the character.
  struct Case {
    const char* what;
    std::string text;
    std::size_t columns;
    std::string wrapped;
  } const cases[] = {
      {"short lines stay", "one\r\ntwo\nthree", 10, "one\ntwo\nthree"},
      {"at the last space that fits", "aaa bbb ccc ddd", 8, "aaa bbb\nccc ddd"},
      {"a space right at the limit", "aaaa bbbb", 4, "aaaa\nbbbb"},
      {"a path breaks after a separator", "File /tmp/abc/defgh", 12, "File\n/tmp/abc/\ndefgh"},
      {"backslashes too", "C:\\data\\x.txt", 8, "C:\\data\\\nx.txt"},
      {"no place to break", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"never inside a UTF-8 character", "ab\xC3\xA9\xC3\xA9", 3, "ab\n\xC3\xA9\n\xC3\xA9"},
      {"empty lines and a final line end stay", "a\n\nb\n", 4, "a\n\nb\n"},
      {"0 columns: lines whole", "aaa bbb", 0, "aaa bbb"},
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.columns), c.wrapped) << c.what;
}

// Whatever the text, no line is longer than the limit and nothing but the
// spaces at breaks and the CRs of line ends is lost.
TEST(WrapText, NoLineTooLongAndNoTextLost) {
  const std::string message =
      "Output File \"/tmp/a-rather-long-folder-name/another/and-yet-another-one/output-records.txt\" cannot be "
      "created: the folder does not exist.\r\n\r\nWrapper() of Cwrapper\r\npbRunClick of TfrmMain";
  for (std::size_t columns : {10u, 33u, 72u}) {
    const std::string wrapped = WrapText(message, columns);
    std::istringstream lines(wrapped);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), columns) << line;
    std::string kept, expected;
    // A break may replace a blank by a line end, so both are left out of the comparison. CR is
    // skipped in the message only, so one left in the wrapped text would show up as a difference.
    for (char c : wrapped) if (c != ' ' && c != '\n') kept += c;
    for (char c : message) if (c != ' ' && c != '\n' && c != '\r') expected += c;
    EXPECT_EQ(kept, expected);
  }
}

// The width a box wraps its text to, each character one unit wide here.
TEST(WrapWidth, TheWidestLineUpToComfortableButNeverLessThanTheWidestWord) {
  const auto characters = [](std::string_view piece) { return static_cast<int>(piece.size()); };
  // The long path is 36 characters, so it overrides the comfortable 10; the 300 x's are cut to the
  // widest 200. The text of 100 has a blank at 50, so its words fit into 60.
  struct Case {
    const char* what;
    std::string text;
    int comfortable, widest, width;
  } const cases[] = {
      {"a short text keeps its width", "Finished", 60, 200, 8},
      {"the widest line counts, CR LF or LF", "ab\r\nabcdef\nabc", 60, 200, 6},
      {"a long line wraps at the comfortable width", std::string(100, 'a').replace(50, 1, " "), 60, 200, 60},
      {"a word wider than that widens the box", "File /a/very/long/path/name/that/is/wider Cannot", 10, 200, 36},
      {"never wider than the screen allows", std::string(300, 'x'), 60, 200, 200},
      {"empty", "", 60, 200, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::WrapWidth(c.text, characters, c.comfortable, c.widest), c.width) << c.what;
}

}  // namespace
