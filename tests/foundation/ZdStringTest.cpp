/*
 * Checks ZdString and the free functions that work on plain character buffers. The string tests
 * cover its capacity rules, number formatting, searching and editing, with particular care for
 * arguments that point into the string being changed, since a reallocation could leave them
 * dangling. Tables list inputs with their results, and Raised captures the exception when a call
 * must be refused. Where a table runs changing calls, each case gets a fresh string, so the cases
 * do not depend on each other.
 */
#include "ZdString.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ZdException.h"
#include "ZdRaised.h"

namespace {


TEST(ZdString, ConstructionGivesValidBufferAndCapacity32) {
  ZdString empty;
  EXPECT_TRUE(empty.GetIsEmpty());
  EXPECT_NE(empty.GetCString(), nullptr);
  // Capacity counts the terminator, so 32 bytes leave 31 free in an empty string.
  EXPECT_EQ(empty.GetCapacity(), 32u);
  EXPECT_EQ(empty.GetFreeSpace(), 31u);
  ZdString from_null(nullptr);
  EXPECT_STREQ(from_null.GetCString(), "");
  ZdString text("abc");
  ZdString copy(text);
  EXPECT_TRUE(copy == "abc");
  EXPECT_TRUE(copy == text);
  copy = nullptr;
  EXPECT_TRUE(copy.GetIsEmpty());
}

TEST(ZdString, GrowthFollowsTheBlockRule) {
  ZdString s;
  s.Append(std::string(40, 'a').c_str());
  // Growth takes more than the least that fits: 41 bytes with the terminator would fit in 64, yet
  // the block becomes 96. Likewise 141 bytes lead to 256. A new growth rule has to update both
  // numbers.
  EXPECT_EQ(s.GetCapacity(), 96u);
  s.Append(std::string(100, 'b').c_str());
  EXPECT_EQ(s.GetCapacity(), 256u);
  EXPECT_EQ(s.GetLength(), 140u);
  // Assigning a longer text replaces the block with 32 bytes of room.
  ZdString t;
  std::string long_text(300, 'z');
  t = long_text.c_str();
  // Assignment follows a different rule from appending: 300 characters plus 32 gives 332, with no
  // rounding to a multiple of 32.
  EXPECT_EQ(t.GetCapacity(), 332u);
  EXPECT_EQ(std::string(t.GetCString()), long_text);
  // A shorter text reuses the block.
  t = "short";
  EXPECT_EQ(t.GetCapacity(), 332u);
}

TEST(ZdString, ManySmallAppendsStayConsistent) {
  ZdString s;
  std::string expected;
  // The text passes through many sizes on the way, so a byte lost in one reallocation shows up in
  // the final comparison with std::string.
  for (int i = 0; i < 5000; ++i) {
    s << i << ',';
    expected += std::to_string(i) + ",";
  }
  EXPECT_EQ(std::string(s.GetCString()), expected);
  EXPECT_LT(s.GetLength(), s.GetCapacity());
}

TEST(ZdString, AppendFormatsNumbersAndManipulators) {
  ZdString s;
  // long is 64 bits on Linux and 32 bits on Windows: its extremes on each.
  const long lowest = std::numeric_limits<long>::min();
  const unsigned long highest = std::numeric_limits<unsigned long>::max();
  // The casts pick the short overloads. A double prints with six decimals, a bool as a word, and
  // ZdStrEndl adds CR LF.
  s << 2.5 << '|' << -7 << '|' << false << '|' << true << '|' << static_cast<short>(-3) << '|'
    << static_cast<unsigned short>(65535) << '|' << 4000000000u << '|' << lowest << '|' << highest << ZdStrEndl;
  const std::string expected = "2.500000|-7|false|true|-3|65535|4000000000|" + std::to_string(lowest) + "|" +
                               std::to_string(highest) + "\r\n";
  EXPECT_EQ(std::string(s.GetCString()), expected);
  s.Append('\0');
  EXPECT_EQ(s.GetLength(), expected.size());  // a NUL appends nothing
  s << ZdStrClear;
  EXPECT_TRUE(s.GetIsEmpty());
  // A manipulator value of 9 has no effect: it neither raises nor appends.
  s << static_cast<ZdStringManipulator>(9);
  EXPECT_TRUE(s.GetIsEmpty());
}

TEST(ZdString, AppendingOwnTextIsSafe) {
  ZdString s("0123456789012345678901234567890");  // 31 bytes: the buffer is full
  s.Append(s);                                     // a string appended to itself is left unchanged
  EXPECT_STREQ(s.GetCString(), "0123456789012345678901234567890");
  // The source is the last 11 characters of a full 32-byte buffer. The result needs 43 bytes, so
  // the block is replaced while its own text is being read, and the old block must stay alive
  // until the copy is done.
  s.Append(s.GetCString() + 20);  // a text inside the buffer survives the reallocation
  EXPECT_STREQ(s.GetCString(), "012345678901234567890123456789001234567890");
  s.Insert(s.GetCString(), 0);
  EXPECT_EQ(s.GetLength(), 84u);
  // After the insert the string is 42 + 42 = 84 characters long, so offset 80 leaves the last
  // four, "7890". The source again lies in the target's own buffer.
  s = s.GetCString() + 80;
  EXPECT_STREQ(s.GetCString(), "7890");
}

TEST(ZdString, IndexAccessIsBounded) {
  ZdString s("abc");
  // The const reference selects the read-only index operator, which refuses the index equal to the
  // length. The writable one accepts it, as s[3] below shows.
  const ZdString& read_only = s;
  EXPECT_EQ(read_only[2], 'c');
  EXPECT_STREQ(Raised([&] { (void)read_only[3]; }).GetMessage(), "Invalid index to ZdString element");
  EXPECT_STREQ(Raised([&] { (void)read_only[-1]; }).GetModule(), "ZdString");
  s[3] = '\0';
  // Writing a NUL shortens the string to length 1, so index 2 is refused afterwards although it
  // was valid before.
  s[1] = '\0';
  EXPECT_STREQ(s.GetCString(), "a");
  EXPECT_STREQ(Raised([&] { s[2] = 'x'; }).GetMessage(), "Invalid index to ZdString element");
  ZdString empty;
  EXPECT_STREQ(Raised([&] { (void)static_cast<const ZdString&>(empty)[0]; }).GetMessage(),
               "Invalid index to ZdString element");
}

TEST(ZdString, SearchAndTest) {
  ZdString s("axbxc");
  struct Case {
    const char* text;
    uint32_t start;
    bool last;
    int32_t found;
  };
  // A start equal to the length, 5 here, is allowed and finds nothing; 6 raises. Empty text is
  // found at the start position itself. With `last` set the search reports the final match, so "x"
  // gives 3 instead of 1.
  const Case cases[] = {
      {"x", 0, false, 1}, {"x", 0, true, 3}, {"x", 2, false, 3}, {"x", 4, false, -1}, {"", 2, false, 2},
      {"q", 5, false, -1}, {"xc", 0, true, 3}, {"axbxc", 0, false, 0}, {"axbxcd", 0, false, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(s.Find(c.text, c.start, c.last), c.found) << c.text << " " << c.start;
  // Matches may overlap: the last "aa" in "aaaa" starts at 2.
  EXPECT_EQ(ZdString("aaaa").Find("aa", 0, true), 2);
  EXPECT_EQ(s.Find('b'), 2);
  EXPECT_EQ(s.Find(ZdString("c")), 4);
  ZdException error = Raised([&] { s.Find("x", 6); });
  EXPECT_STREQ(error.GetMessage(), "Start position is longer than string");
  EXPECT_STREQ(error.GetCallPath(), "Find() of ZdString");
  EXPECT_STREQ(Raised([&] { s.Find(static_cast<const char*>(nullptr)); }).GetMessage(),
               "Invalid parameter (null) passed to Find()");

  EXPECT_TRUE(s.BeginsWith("axb"));
  EXPECT_TRUE(s.BeginsWith(""));
  EXPECT_FALSE(s.BeginsWith("axbxcc"));
  EXPECT_TRUE(s.EndsWith("xc"));
  EXPECT_TRUE(s.EndsWith('c'));
  EXPECT_TRUE(s.EndsWith(""));
  EXPECT_FALSE(s.EndsWith("zaxbxc"));
  EXPECT_STREQ(Raised([&] { s.BeginsWith(nullptr); }).GetCallPath(), "BeginsWith() of ZdString");
  EXPECT_STREQ(Raised([&] { s.EndsWith(nullptr); }).GetMessage(), "Invalid parameter in EndsWith()");
}

TEST(ZdString, ChangingOperationsCheckTheirRange) {
  struct Case {
    std::function<void(ZdString&)> change;
    const char* result;  // null: must raise `message` and leave the string unchanged
    const char* message;
    const char* call_path;
  };
  // Each change runs on "abcdef", length 6. Insert and Truncate accept position 6 but not 7.
  // Remove(1, 0xFFFFFFFF) is there because start plus count wraps to 0 in 32 bits, so a range
  // check on the plain sum would let it through.
  const Case cases[] = {
      {[](ZdString& s) { s.Insert("XY", 6); }, "abcdefXY", nullptr, nullptr},
      {[](ZdString& s) { s.Insert("XY", 0); }, "XYabcdef", nullptr, nullptr},
      {[](ZdString& s) { s.Insert("XY", 7); }, nullptr, "Invalid Insert past end of string", "Insert() of ZdString"},
      {[](ZdString& s) { s.Insert(nullptr, 0); }, nullptr, "Invalid string (null) passed to Insert", "Insert() of ZdString"},
      {[](ZdString& s) { s.Remove(0, 6); }, "", nullptr, nullptr},
      {[](ZdString& s) { s.Remove(2, 2); }, "abef", nullptr, nullptr},
      {[](ZdString& s) { s.Remove(3, 0); }, "abcdef", nullptr, nullptr},
      {[](ZdString& s) { s.Remove(1, 6); }, nullptr, "Invalid parameter passed to Remove()", "Remove() of ZdString"},
      {[](ZdString& s) { s.Remove(1, 0xFFFFFFFFu); }, nullptr, "Invalid parameter passed to Remove()", nullptr},
      {[](ZdString& s) { s.Truncate(6); }, "abcdef", nullptr, nullptr},
      {[](ZdString& s) { s.Truncate(2); }, "ab", nullptr, nullptr},
      {[](ZdString& s) { s.Truncate(7); }, nullptr, "Invalid parameter passed to Truncate()", "Truncate() of ZdString"},
      {[](ZdString& s) { s.Append(static_cast<const char*>(nullptr)); }, nullptr,
       "Invalid string (null) passed to Append", "Append(char *) of ZdString"},
      {[](ZdString& s) { s.Replace("", "x", true); }, nullptr, "Invalid parameter passed to Replace()",
       "Replace() of ZdString"},
      {[](ZdString& s) { s.Replace("a", nullptr); }, nullptr, "Invalid parameter passed to Replace()", nullptr},
  };
  for (const Case& c : cases) {
    ZdString s("abcdef");
    if (c.result != nullptr) {
      c.change(s);
      EXPECT_STREQ(s.GetCString(), c.result);
      continue;
    }
    ZdException error = Raised([&] { c.change(s); });
    EXPECT_STREQ(error.GetMessage(), c.message);
    EXPECT_STREQ(error.GetModule(), "ZdString");
    // A null call_path in a raising case means that only message and module are compared.
    if (c.call_path != nullptr) {
      EXPECT_STREQ(error.GetCallPath(), c.call_path);
    }
    // Parameters must be checked before the text is touched, so a refused call leaves it as it
    // was.
    EXPECT_STREQ(s.GetCString(), "abcdef");
  }
}

TEST(ZdString, GetSubstring) {
  ZdString s("abcdef");
  // A count of -1 takes everything up to the end. A start equal to the length is valid and gives
  // an empty string.
  EXPECT_STREQ(s.GetSubstring(2, -1).GetCString(), "cdef");
  EXPECT_STREQ(s.GetSubstring(6, 0).GetCString(), "");
  EXPECT_STREQ(s.GetSubstring(1, 3).GetCString(), "bcd");
  EXPECT_STREQ(s.GetSubstring(6, -1).GetCString(), "");
  struct Case {
    uint32_t start;
    int32_t count;
  };
  // The first case ends at 7, one past the length, and the second starts there. In the last, start
  // plus count is 0x80000000, which no longer fits a signed 32-bit integer, so the check must not
  // depend on that sum.
  for (Case c : {Case{5, 2}, Case{7, -1}, Case{0, 7}, Case{1, 0x7FFFFFFF}}) {
    ZdException error = Raised([&] { s.GetSubstring(c.start, c.count); });
    EXPECT_STREQ(error.GetMessage(), "Invalid parameter passed to GetSubstring()");
    EXPECT_STREQ(error.GetCallPath(), "GetSubstring() of ZdString");
  }
}

TEST(ZdString, Replace) {
  struct Case {
    const char* text;
    const char* find;
    const char* with;
    bool all;
    const char* result;
  };
  // The search goes on behind the inserted text; otherwise replacing "a" with "aa" would keep
  // matching its own output. Removing "an" from "banana" takes out both matches and leaves "ba".
  // The last case turns three characters into three long runs, so the result far outgrows the
  // source.
  const Case cases[] = {
      {"banana", "a", "aa", true, "baanaanaa"}, {"banana", "a", "aa", false, "baanana"},
      {"banana", "an", "", true, "ba"},          {"banana", "x", "y", true, "banana"},
      {"aaa", "a", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", true,
       "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
       "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"
       "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
  };
  for (const Case& c : cases) {
    ZdString s(c.text);
    s.Replace(c.find, c.with, c.all);
    EXPECT_STREQ(s.GetCString(), c.result) << c.text << " " << c.find;
    EXPECT_LT(s.GetLength(), s.GetCapacity());
  }
  ZdString self("abab");
  // The replacement is "ab" at offset 2. It has to be copied before editing starts, or the second
  // replacement would read text that has already shifted. Both "b"s then become "ab", giving
  // a-ab-a-ab.
  self.Replace("b", self.GetCString() + 2, true);  // replacement text taken from the string itself
  EXPECT_STREQ(self.GetCString(), "aabaab");
}

TEST(ZdString, DeblankAndToUpper) {
  ZdString s("  a b \t ");
  EXPECT_STREQ(s.Deblank().GetCString(), "a b");
  EXPECT_STREQ(ZdString("mixed Case 1").ToUpper().GetCString(), "MIXED CASE 1");
}

TEST(ZdString, ReallocateNeverDropsCapacityToTheLength) {
  ZdString s(std::string(100, 'q').c_str());
  // The request for 10 is less than the 100 characters to be kept, so the text wins and the
  // capacity stays above its length.
  s.Reallocate(10, true);
  EXPECT_EQ(s.GetLength(), 100u);
  EXPECT_GT(s.GetCapacity(), 100u);
  s.Append("tail");
  EXPECT_EQ(s.GetLength(), 104u);
  s.Reallocate(500, true);
  // The request is rounded up to a multiple of 32: 500 becomes 512.
  EXPECT_EQ(s.GetCapacity(), 512u);
  EXPECT_EQ(s.GetLength(), 104u);
  // Passing false drops the text, so the small request now takes effect and 10 is rounded up to
  // 32.
  s.Reallocate(10, false);
  EXPECT_TRUE(s.GetIsEmpty());
  EXPECT_EQ(s.GetCapacity(), 32u);
}

TEST(ZdString, CloneIsAnIndependentCopy) {
  ZdString s("abc");
  ZdString* clone = s.Clone();
  s.Append("d");
  EXPECT_STREQ(clone->GetCString(), "abc");
  delete clone;
}

TEST(ZdDeblank, StripsEveryByteUpToSpaceAndHighBytes) {
  struct Case {
    const char* text;
    bool leading, trailing;
    const char* result;
  };
  // Control bytes such as \x01 and the high byte \xE9 are stripped like blanks, so an accented
  // letter at the edge of a text is lost. Text made only of such bytes becomes empty.
  const Case cases[] = {
      {"  a b  ", true, true, "a b"},    {"  a b  ", true, false, "a b  "}, {"  a b  ", false, true, "  a b"},
      {"abc\xE9", false, true, "abc"},   {"\xE9\x01 x", true, false, "x"}, {" \t\r\n ", true, true, ""},
      {"", true, true, ""},              {"x", true, true, "x"},
  };
  for (const Case& c : cases) {
    // ZdDeblank takes a writable buffer, so each literal is copied first.
    std::string text = c.text;
    EXPECT_STREQ(ZdDeblank(text.data(), c.leading, c.trailing), c.result) << c.text;
  }
  ZdException error = Raised([] { ZdDeblank(nullptr); });
  EXPECT_STREQ(error.GetMessage(), "Invalid (null) pointer passed to ZdDeblank");
  EXPECT_STREQ(error.GetModule(), "ZdDeblank");
}

TEST(ZdCopyString, ReplacesTheBlockWithSpareRoom) {
  // ZdCopyString replaces the block behind this pointer, so it must be null or hold a block from
  // new[] before the first call.
  char* owned = nullptr;
  ZdCopyString(&owned, "hello", 10);
  EXPECT_STREQ(owned, "hello");
  char* same_block = owned;
  ZdCopyString(&owned, owned, 10);  // the same text: nothing changes
  EXPECT_EQ(owned, same_block);
  // The source lies inside the block being replaced, so it must be copied before that block is
  // freed.
  ZdCopyString(&owned, owned + 2, 0);  // a text inside the old block
  EXPECT_STREQ(owned, "llo");
  // A null source gives an allocated empty string, not a null pointer.
  ZdCopyString(&owned, nullptr, 3);
  EXPECT_STREQ(owned, "");
  delete[] owned;
  ZdException error = Raised([] { ZdCopyString(nullptr, "x", 0); });
  EXPECT_STREQ(error.GetMessage(), "Invalid destination pointer");
  EXPECT_STREQ(error.GetModule(), "ZdAlloc");
  EXPECT_STREQ(error.GetCallPath(), "ZdCopyString of ZdAlloc");
}

TEST(ZdInsert, StringAndChars) {
  // The insert functions shift the text in place and are given no buffer size, so the array must
  // have the room: "000heXYld" needs 10 of the 16 bytes.
  char text[16] = "held";
  ZdInsertString(text + 2, "XY");
  EXPECT_STREQ(text, "heXYld");
  ZdInsertChars(text, '0', 3);
  EXPECT_STREQ(text, "000heXYld");
  // A negative count inserts nothing and leaves the text alone.
  ZdInsertChars(text, '0', -2);
  EXPECT_STREQ(text, "000heXYld");
}

}  // namespace
