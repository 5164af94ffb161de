/*
 * Checks the exception family through what a catcher can read back: message, module, level, call
 * path and, for some types, file name or record length. Most tests throw through a helper function
 * and inspect the object in a catch by reference, so the derived type survives. Call path tests
 * nest wrappers that add an entry as the exception passes outward. The allocation tests share one
 * emergency reserve that outlives a single test, so they allocate successfully before relying on
 * it.
 */
#include "ZdException.h"

#include "OsError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(ZdException, NewObjectHasEmptyTextsAndLevelZero) {
  // The cast gives the null format a definite pointer type. Null texts must read back as empty
  // strings, not as null pointers.
  ZdException error(static_cast<const char*>(nullptr), nullptr, 0);
  EXPECT_STREQ(error.GetMessage(), "");
  EXPECT_STREQ(error.GetModule(), "");
  EXPECT_STREQ(error.GetCallPath(), "");
  EXPECT_EQ(error.GetLevel(), 0);
}

TEST(ZdException, FormatsMessageWithoutLengthLimit) {
  std::string long_text(10000, 'x');
  // Format, module and level come first, then the values for the format. The result here is 10005
  // characters: 1 + 10000 + 4.
  ZdException error("<%s> %d", "Mod", 0, long_text.c_str(), 42);
  EXPECT_EQ(std::string(error.GetMessage()), "<" + long_text + "> 42");
  EXPECT_STREQ(error.ErrorText(), error.GetMessage());
  EXPECT_STREQ(error.GetModule(), "Mod");
}

TEST(ZdException, CallPathEntriesAreJoinedByCrLfInnermostFirst) {
  ZdException error("m", "M", 0);
  error.AddCallPath("Init()", "ZdString", nullptr);
  EXPECT_STREQ(error.GetCallPath(), "Init() of ZdString");
  error.AddCallPath("Open", "ZdIO", "detail");
  // An entry with no texts still takes its place in the path, which is why two separators stand in
  // a row in the expected text.
  error.AddCallPath(nullptr, nullptr, nullptr);
  error.AddCallPath("Bare()", nullptr, nullptr);
  EXPECT_STREQ(error.GetCallPath(), "Init() of ZdString\r\nOpen of ZdIO (detail)\r\n\r\nBare()");
}

TEST(ZdException, PercentInMessageSurvivesThrowAndCopy) {
  try {
    // The percent signs arrive as an argument, not as the format. Using the finished message as a
    // format again would make %s read an argument that was never passed.
    ThrowZdException("%s", "M", "100%s done %d");
  } catch (ZdException& caught) {
    ZdException copy(caught);
    EXPECT_STREQ(copy.GetMessage(), "100%s done %d");
  }
}

TEST(ZdException, SettersStoreCopiesAndNullEmpties) {
  ZdException error("m", "M", 0);
  char text[] = "Module";
  error.SetModule(text);
  // Changing the caller's buffer after the call shows that the object holds its own copy.
  text[0] = 'X';
  EXPECT_STREQ(error.GetModule(), "Module");
  error.SetModule(nullptr);
  error.SetCallPath(nullptr);
  error.SetMessage(nullptr);
  EXPECT_STREQ(error.GetModule(), "");
  EXPECT_STREQ(error.GetCallPath(), "");
  EXPECT_STREQ(error.GetMessage(), "");
  error.SetLevel(3);
  EXPECT_EQ(error.GetLevel(), 3);
}

// The system's last error and its text (errno and strerror on POSIX,
// GetLastError and FormatMessageW on Windows).
TEST(ZdException, SystemExceptionAppendsTheSystemText) {
  // Set right before the throw, because other system calls may overwrite the last error.
  os::SetLastErrorCode(ENOENT);
  try {
    ThrowZdSystemException("Could not lock file -- ", false, "ZdIO");
  } catch (ZdException& error) {
    EXPECT_EQ(std::string(error.GetMessage()), "Could not lock file -- " + os::ErrorText(ENOENT));
    EXPECT_STREQ(error.GetModule(), "ZdIO");
  }
  ZdException prepended("tail", "M", 0);
  // True puts the system text in front of the message, false puts it behind. The code is passed in
  // here instead of being taken from the last error.
  prepended.AddSystemErrorText(true, EACCES);
  EXPECT_EQ(std::string(prepended.GetMessage()), os::ErrorText(EACCES) + "tail");
}

// The call path as a caller two frames up sees it.
void Inner() {
  // The throw happens inside the wrapped callable, so this frame's entry is added before the one
  // from Outer().
  ZdCallPath("Inner()", "ZdA", [] { ThrowZdException("failed %d", "ZdA", 7); });
}
void Outer() {
  ZdCallPath("Outer()", "ZdB", [] { Inner(); });
}

TEST(ZdException, EachFrameAddsItsEntryToTheSameObject) {
  try {
    Outer();
    FAIL();
  } catch (ZdException& error) {
    EXPECT_STREQ(error.GetMessage(), "failed 7");
    EXPECT_STREQ(error.GetModule(), "ZdA");
    EXPECT_STREQ(error.GetCallPath(), "Inner() of ZdA\r\nOuter() of ZdB");
  }
}

TEST(ZdException, OtherExceptionsPassCallPathHandlersUntouched) {
  // An exception outside the ZdException family has no call path to extend and must arrive with
  // its own type.
  EXPECT_THROW(ZdCallPath("F()", "M", [] { throw std::runtime_error("x"); }), std::runtime_error);
}

TEST(ZdException, RaiseFunctionsThrowTheirClassModuleAndLevel) {
  struct Case {
    void (*raise)();
    const char* message;
    const char* module;
    int level;
  };
  // Lambdas without captures convert to the plain function pointer in Case. Some rows pass values
  // that must not show up in the message, such as 'q' or "12x"; the array row passes no module and
  // still expects "ZdArray".
  const Case cases[] = {
      {[] { ThrowZdInterruptException("halt %d", "Idx", 1); }, "halt 1", "Idx", 1},
      {[] { ThrowZdArrayBoundException("Array index %ld out of bounds", 9L); }, "Array index 9 out of bounds",
       "ZdArray", 0},
      {[] { ThrowZdNotImplementedError("no %s", "M", "way"); }, "no way", "M", 3},
      {[] { ThrowZdFileCanceledException("c%d", "F", 1); }, "c1", "F", 3},
      {[] { ThrowZdSortCanceledException("c%d", "S", 2); }, "c2", "S", 3},
      {[] { ThrowZdIOCanceledException("Block copy canceled; %d bytes remained to be copied", "ZdIOInterface", 5); },
       "Block copy canceled; 5 bytes remained to be copied", "ZdIOInterface", 3},
      {[] { ThrowZdStringException("bad", "ZdStr", 'q'); }, "bad", "ZdStr", 0},
      {[] { ThrowZdMalformedDataException("bad %s", 'n', "12x", "Conv", "number"); }, "bad number", "Conv", 0},
      {[] { throw ZdFileOpenFailedException("open"); }, "open", "ZdIO", 0},
      {[] { throw ZdFieldNotFoundException("field"); }, "field", "ZdFileRecord", 0},
  };
  for (const Case& c : cases) {
    try {
      c.raise();
      // Records the failure without returning, so the remaining rows still run.
      ADD_FAILURE() << c.message;
    } catch (ZdException& error) {
      EXPECT_STREQ(error.GetMessage(), c.message);
      EXPECT_STREQ(error.GetModule(), c.module);
      EXPECT_EQ(error.GetLevel(), c.level) << c.message;
    }
  }
}

TEST(ZdException, CanceledExceptionsAreCaughtByTheirBases) {
  try {
    ThrowZdIOCanceledException("stop", "ZdIOInterface");
  } catch (ZdCanceledException& error) {
    EXPECT_EQ(error.GetLevel(), 3);
    EXPECT_NE(dynamic_cast<ZdIOCanceledException*>(&error), nullptr);
  }
}

TEST(ZdException, FileExceptionsCarryTheFileName) {
  try {
    // The file name precedes the format values, so "thing" fills %s and "/tmp/f" is only stored.
    ThrowZdFileException("bad %s", "ZdIO", "/tmp/f", "thing");
  } catch (ZdFileException& error) {
    EXPECT_STREQ(error.GetMessage(), "bad thing");
    EXPECT_STREQ(error.GetFileName(), "/tmp/f");
  }
  try {
    ThrowZdLRECLException("bad length", "ZdFile", "/tmp/g", 80);
  } catch (ZdFileException& error) {
    // A cast to a reference throws std::bad_cast on a wrong type, which would fail the test.
    auto& lrecl = dynamic_cast<ZdLRECLException&>(error);
    EXPECT_EQ(lrecl.GetRecordLength(), 80);
    EXPECT_STREQ(error.GetFileName(), "/tmp/g");
    EXPECT_STREQ(error.GetModule(), "ZdFile");
  }
}

TEST(ZdAllocate, ZeroesFirstByteAndAcceptsZero) {
  // A size of zero still yields a real block, which the caller must release with delete[].
  char* empty = ZdAllocate(0);
  ASSERT_NE(empty, nullptr);
  delete[] empty;
  char* block = ZdAllocate(100);
  EXPECT_EQ(block[0], '\0');
  EXPECT_TRUE(ZdHasEmergencyReserve());
  delete[] block;
}

TEST(ZdAllocate, NegativeSizeReleasesReserveAndNextAllocationRetakesIt) {
  // A successful allocation first makes sure the reserve is held, whatever ran before.
  delete[] ZdAllocate(1);
  ASSERT_TRUE(ZdHasEmergencyReserve());
  try {
    ZdAllocate(-1);
    FAIL();
  } catch (ZdMemoryException& error) {
    EXPECT_STREQ(error.GetMessage(), "Bad memory allocation request - tried to allocate -1 bytes.");
    EXPECT_STREQ(error.GetModule(), "");
    // Must be checked before the next successful allocation, which takes the reserve again.
    EXPECT_FALSE(ZdHasEmergencyReserve());
  }
  delete[] ZdAllocate(8);
  EXPECT_TRUE(ZdHasEmergencyReserve());
}

TEST(ZdAllocate, MemoryExceptionIsAlsoAStdBadAlloc) {
  try {
    ZdAllocate(-5);
    FAIL();
  } catch (std::bad_alloc& error) {
    EXPECT_STREQ(error.what(), "Bad memory allocation request - tried to allocate -5 bytes.");
  }
  // The same failure can be caught through either base, so handlers for std::bad_alloc and for
  // ZdException both work.
  EXPECT_THROW(ZdAllocate(-5), ZdException);
}

}  // namespace
