/*
 * Checks the reading, lookup and rewriting of INI documents. A ZdIniFile finds the section headers
 * when it is opened and loads the entries at once or on first use, so it keeps the file open
 * between calls. Write puts the new text into a temporary file that takes the place of the old
 * one, and the failure tests make sure that the old file stays whole and no temporary file
 * remains. Changes made through sections stay in memory until Write is called.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "../support/SyncRecorder.h"
#include "../support/TempFolder.h"
#include "ZdException.h"
#include "ZdIO.h"
#include "ZdIniFile.h"
#include "ZdRaised.h"

namespace {

namespace fs = std::filesystem;

// Every section as "[name]" and its entries as "key=<value>", one per line.
std::string Dump(ZdIniFile& ini) {
  std::string text;
  for (int32_t i = 0; i < ini.GetNumSections(); ++i) {
    // Asking for a section by index loads its entries if that has not happened yet, so the dump
    // looks alike in both loading modes.
    ZdIniSection* section = ini.GetSection(i);
    text += std::string(section->GetName()) + "\n";
    for (int32_t j = 0; j < section->GetNumLines(); ++j) {
      const ZdIniLine* line = section->GetLine(j);
      // A null value is printed differently from an empty one, which would otherwise look the same
      // in the dump.
      text += std::string(line->GetKey()) + "=<" + (line->GetValue() ? line->GetValue() : "(null)") + ">\n";
    }
  }
  return text;
}

class ZdIniFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const char* name) const { return (folder_ / name); }

  std::string WriteFile(const std::string& bytes, const char* name = "doc.ini") const {
    std::string path = PathOf(name);
    PutFile(path, bytes);
    return path;
  }

  static std::string ReadFile(const std::string& path) { return GetFile(path); }

  // Counts every entry of the folder, so a temporary file left by a write raises the number.
  int FilesInFolder() const {
    return static_cast<int>(std::distance(fs::directory_iterator(folder_.Path()), {}));
  }

  TempFolder folder_;
};

// The text is a std::string so that it can hold a NUL byte. A null dump stands for the case whose
// long expected text is built in the loop.
struct ReadCase {
  const char* label;
  std::string text;
  const char* dump;
};

// Each text is read once with every section loaded at open and once with the
// sections loaded on demand; both must give the same document.
TEST_F(ZdIniFileTest, ReadsTheTextOfTheFile) {
  const std::string long_value(5000, 'v');
  // Entries count only below a valid header. "[broken" is none but still ends the section, so
  // "b=2" is lost until "[T]". One pair of quotes is removed, and only if both are there: ""x""
  // keeps the inner pair and a single quote stays. Half a byte-order mark spoils the first header,
  // so nothing after it is kept. The text with the NUL byte needs its length, 17, because the
  // literal would otherwise end at that byte.
  const ReadCase cases[] = {
      {"comments and lines before any header", "k=v\r\n; only a comment\r\n\r\n   \r\n", ""},
      {"blanks around key, = and value", "[S]\r\n  Key  =  12  \r\n", "[S]\nKey=<12>\n"},
      {"quoted value keeps its blanks", "[S]\nk=\"  word  \"\n", "[S]\nk=<  word  >\n"},
      {"one pair of quotes only", "[S]\nk=\"\"x\"\"\nq=\"\nr=\"open\n", "[S]\nk=<\"x\">\nq=<\">\nr=<\"open>\n"},
      {"no = and empty key", "[S]\nlonely word\n=value\n", "[S]\nlonely word=<>\n=<value>\n"},
      {"value may hold =", "[S]\nk=a=b\n", "[S]\nk=<a=b>\n"},
      {"comment and blank lines in a body", "[S]\n;k=v\n\n\ta=1\n", "[S]\na=<1>\n"},
      {"a [ line ends the body and is no header", "[S]\na=1\n[broken\nb=2\n[T]\nc=3\n", "[S]\na=<1>\n[T]\nc=<3>\n"},
      {"repeated sections keep their own entries", "[S]\na=1\n[S]\na=2\n", "[S]\na=<1>\n[S]\na=<2>\n"},
      {"LF only, CR LF and no final line end", "[S]\na=1\r\nb=2\nc=3", "[S]\na=<1>\nb=<2>\nc=<3>\n"},
      {"header with blanks around it", "  [ Name x ]\t\nk=v\n", "[ Name x ]\nk=<v>\n"},
      {"bytes above 0x7F are kept", "[S]\nf=/data/caf\xC3\xA9\n", "[S]\nf=</data/caf\xC3\xA9>\n"},
      {"a NUL byte cuts the line", std::string("[S]\na=1\0junk\nb=2\n", 17), "[S]\na=<1>\nb=<2>\n"},
      {"very long line", "[S]\nk=" + long_value + "\n", nullptr},
      {"empty file", "", ""},
      {"UTF-8 byte-order mark before the first header", "\xEF\xBB\xBF[S]\r\nk=v\r\n", "[S]\nk=<v>\n"},
      {"only a byte-order mark", "\xEF\xBB\xBF", ""},
      {"a byte-order mark later on is text", "[S]\n\xEF\xBB\xBFk=v\n", "[S]\n\xEF\xBB\xBFk=<v>\n"},
      {"half a byte-order mark is text", "\xEF\xBB[S]\nk=v\n", ""},
  };
  for (const ReadCase& c : cases) {
    for (bool load_all : {true, false}) {
      SCOPED_TRACE(std::string(c.label) + (load_all ? " (load all)" : " (on demand)"));
      ZdIniFile ini(WriteFile(c.text).c_str(), load_all, false);
      std::string expected = c.dump ? c.dump : "[S]\nk=<" + long_value + ">\n";
      EXPECT_EQ(Dump(ini), expected);
    }
  }
}

// Writing back a document read from a file with a byte-order mark loads
// every section from its own header and writes no mark.
TEST_F(ZdIniFileTest, ByteOrderMarkIsSkippedWhenSectionsAreLoadedLater) {
  std::string path = WriteFile("\xEF\xBB\xBF[A]\r\na=1\r\n[B]\r\nb=2\r\n");
  ZdIniFile ini(path.c_str(), false, false);
  // Section B is read from its remembered position in the file. If the three bytes of the mark
  // were not counted in it, reading would start in the wrong place.
  EXPECT_EQ(ini.GetSection("B")->GetInt("b", 0), 2);
  // The argument true loads sections not read so far, here A, before the file is replaced.
  ini.Write(true, 0x301);
  EXPECT_EQ(ReadFile(path), "[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n\r\n");
}

// A document bounded in size refuses a longer file, naming it, and reads one
// of exactly that size; a device that never ends is refused as well.
TEST_F(ZdIniFileTest, SizeBoundRefusesLongerFilesAndEndlessDevices) {
  const std::string fits = "[S]\nk=" + std::string(9000, 'v') + "\n";
  std::string path = WriteFile(fits);
  // The bound is 9007 bytes: 6 before the value, 9000 in it and the line end. The longer file
  // exceeds it by a single byte.
  const int64_t bound = static_cast<int64_t>(fits.size());
  ZdIniFile exact(path.c_str(), true, false, ZdIniFile::kReadFlags, bound);
  EXPECT_EQ(std::string(exact.GetSection("S")->GetString("k", "")).size(), 9000u);

  std::string longer = WriteFile(fits + "x", "longer.ini");
  // The device never reaches an end, so the bound must hold for the bytes actually read and not
  // just for a length asked for beforehand.
  for (const std::string& name : {longer, std::string("/dev/zero")}) {
    if (!fs::exists(name)) continue;
    SCOPED_TRACE(name);
    ZdException error = Raised([&] { ZdIniFile ini(name.c_str(), true, false, ZdIniFile::kReadFlags, bound); });
    EXPECT_EQ(std::string(error.GetMessage()), "File \"" + NativeName(name) + "\" is larger than " +
                                                   std::to_string(bound) +
                                                   " bytes, more than a file of its kind may hold.");
    EXPECT_NE(std::string(error.GetCallPath()).find("Constructor() of ZdIniFile"), std::string::npos);
  }
}

TEST_F(ZdIniFileTest, LoneCarriageReturnRaisesTheLineReaderError) {
  // The lone CR follows a header, stands inside a value, and ends the file; the last one has no
  // byte behind it to look at.
  for (const char* text : {"[S]\ra=1\n", "[S]\na=1\rb\n", "junk\r"}) {
    SCOPED_TRACE(text);
    std::string path = WriteFile(text);
    ZdException error = Raised([&] { ZdIniFile ini(path.c_str(), true, false); });
    EXPECT_STREQ(error.GetMessage(), "Return character not followed by newline; unknown end of line type");
  }
}

// Whatever the bytes, opening gives a document or a ZdException.
TEST_F(ZdIniFileTest, AnyBytesGiveADocumentOrAZdException) {
  // The set favours bytes that mean something to the parser, with NUL and bytes above 0x7F added.
  // As an array of single characters it has no terminator, so sizeof gives the exact number of
  // choices.
  const char alphabet[] = {'[', ']', '=', '"', ';', ' ', '\r', '\n', '\0', 'a', 'K', '\t', '\xFF', '\x80'};
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(20261215);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(random() % 200, ' ');
    for (char& byte : bytes) byte = alphabet[random() % sizeof alphabet];
    std::string path = WriteFile(bytes);
    for (bool load_all : {true, false}) {
      try {
        ZdIniFile ini(path.c_str(), load_all, false);
        Dump(ini);
        // This lookup is part of the test: it goes through loading, or through making a section
        // when the name is not found.
        ini.GetSection("a")->GetInt("k", 0);
      } catch (ZdException&) {
      }
    }
  }
}

TEST_F(ZdIniFileTest, LooksUpSectionsAndKeysWithoutRegardToCase) {
  ZdIniFile ini(WriteFile("[Conversion Information]\nSITECOL=12\n[Conversion Extra]\n").c_str(), false, false);
  ZdIniSection* section = ini.GetSection("conversion INFORMATION");
  ASSERT_NE(section, nullptr);
  // FindKey returns the index of the entry, so 0 means found.
  EXPECT_EQ(section->FindKey("SiteCol"), 0);
  EXPECT_EQ(section->GetInt("sitecol", -1), 12);
  // The second argument is the index to start from, and true accepts the beginning of a name.
  // Starting at 1 skips "Conversion Information" and finds "Conversion Extra". With false the
  // whole name must match.
  EXPECT_EQ(ini.GetSectionIndex("[CONVERSION", 0, true), 0);
  EXPECT_EQ(ini.GetSectionIndex("Conversion", 1, true), 1);
  EXPECT_EQ(ini.GetSectionIndex("Conversion", 0, false), -1);
  // An empty name yields null instead of a new section, so callers that pass a variable name must
  // check the result.
  EXPECT_EQ(ini.GetSection(""), nullptr);
  // A name that is not there gives a new, empty section in memory only.
  ZdIniSection* added = ini.GetSection("New");
  EXPECT_STREQ(added->GetName(), "[New]");
  EXPECT_EQ(ini.GetNumSections(), 3);
  // GetSection makes a missing section, while AddSection insists on a new name and also compares
  // without regard to case.
  EXPECT_STREQ(Raised([&] { ini.AddSection("new"); }).GetMessage(), "Section already exists.");
  EXPECT_EQ(ini.GetNumSections(), 3);
}

TEST_F(ZdIniFileTest, MissingFileIsCreatedOnlyOnRequest) {
  std::string path = NativeName(PathOf("absent.cvt"));
  try {
    ZdIniFile ini(path.c_str(), true, false);
    ADD_FAILURE() << "a missing file was opened";
  } catch (ZdFileException& error) {
    EXPECT_STREQ(error.GetMessage(), ("\"" + path + "\" does not exist.").c_str());
    EXPECT_STREQ(error.GetFileName(), path.c_str());
    EXPECT_STREQ(error.GetCallPath(), "SetName() of ZdIniFile\r\nConstructor() of ZdIniFile");
  }
  // The failed constructor must not leave an empty file behind.
  EXPECT_FALSE(fs::exists(path));

  // With true as third argument the file is created at once, before any Write.
  ZdIniFile created(path.c_str(), true, true);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(created.GetNumSections(), 0);
  EXPECT_STREQ(created.GetName(), path.c_str());
}

TEST_F(ZdIniFileTest, UnboundDocumentHoldsOnlySectionsMadeInMemory) {
  ZdIniFile ini;
  EXPECT_EQ(ini.GetName(), nullptr);
  ini.GetSection("A")->SetString("k", "v");
  EXPECT_STREQ(ini.GetSection("a")->GetString("K", nullptr), "v");
  // Whatever needs the file raises in an unbound document, while the sections in memory remain
  // usable.
  EXPECT_STREQ(Raised([&] { ini.SeekToNextSection(); }).GetMessage(), "Cannot find section without a file");
  ZdException error = Raised([&] { ini.Write(false); });
  EXPECT_STREQ(error.GetCallPath(), "Write() of ZdIniFile");
}

TEST_F(ZdIniFileTest, ReadLockIsReleasedAfterReading) {
  std::string path = WriteFile("[S]\na=1\n");
  ZdIniFile ini(path.c_str(), false, false);
  // Loading the section reads from the file, which is when the READ lock is needed.
  ini.GetSection(0);
  ZdIO other(path.c_str(), 0x03);
  // The document still has the file open here, so a granted WRITE lock shows that it holds the
  // file without a lock.
  EXPECT_TRUE(other.TryLock(ZDIO_LOCK_WRITE, 0, 0));
  other.UnLock(ZDIO_LOCK_WRITE, 0, 0);
}

TEST_F(ZdIniFileTest, WritesTheLayoutAndReadsItBack) {
  std::string path = WriteFile("; dropped\n[First]\nplain = 1 \n\n[Empty]\n[Second]\nx=\"  two  \"\n");
  {
    ZdIniFile ini(path.c_str(), false, false);
    ZdIniSection* second = ini.GetSection("Second");
    // Blanks at the end of a value are trimmed on reading, so it has to be written in quotes. A
    // value that has quotes itself gets a second pair, because reading removes one.
    second->SetString("tab", "end\t");
    second->SetString("quoted", "\"q\"");
    second->SetString("utf8", "Jos\xC3\xA9");
    // Each byte becomes two hex digits, so 00 FF 7F is stored as "00FF7F". The length is passed
    // because the data begins with a NUL byte.
    second->SetBinaryString("bin", "\x00\xFF\x7F", 3);
    ini.Write(true, ZdIniFile::kReadFlags);
  }
  EXPECT_EQ(ReadFile(path),
            "[First]\r\nplain=1\r\n\r\n"
            "[Second]\r\nx=\"  two  \"\r\ntab=\"end\t\"\r\nquoted=\"\"q\"\"\r\nutf8=Jos\xC3\xA9\r\nbin=00FF7F\r\n\r\n");
  ZdIniFile again(path.c_str(), true, false);
  ZdIniSection* second = again.GetSection("Second");
  EXPECT_STREQ(second->GetString("x", nullptr), "  two  ");
  EXPECT_STREQ(second->GetString("tab", nullptr), "end\t");
  EXPECT_STREQ(second->GetString("quoted", nullptr), "\"q\"");
  EXPECT_STREQ(second->GetString("utf8", nullptr), "Jos\xC3\xA9");
  char bytes[4];
  EXPECT_EQ(std::string(second->GetBinaryString("bin", bytes, 4, '*'), 3), std::string("\x00\xFF\x7F", 3));
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(ZdIniFileTest, WriteWithoutLoadingDropsUnreadSectionsAndKeepsTheDocumentOpen) {
  std::string path = WriteFile("[A]\na=1\n[B]\nb=2\n");
  ZdIniFile ini(path.c_str(), false, false);
  ini.GetSection("B");
  // With false only sections already loaded are written. A was never asked for, so its entries
  // vanish from the file.
  ini.Write(false, ZdIniFile::kReadFlags);
  EXPECT_EQ(ReadFile(path), "[B]\r\nb=2\r\n\r\n");
  // Every section keeps its entries, and the file is open again from its start.
  EXPECT_STREQ(ini.GetSection("b")->GetString("B", nullptr), "2");
  // The names found are added to the sections in memory: A and B were there, and the rewritten
  // file contributes its single B, which makes three.
  ini.LoadSectionNames(false);
  EXPECT_EQ(ini.GetNumSections(), 3);
}

TEST_F(ZdIniFileTest, SectionsWithoutEntriesWriteNothing) {
  std::string path = WriteFile("[Only]\n; comment\n");
  ZdIniFile ini(path.c_str(), true, false);
  // A header is written only together with entries, so nothing is left and the file becomes empty.
  ini.Write(true, ZdIniFile::kReadFlags);
  EXPECT_EQ(ReadFile(path), "");
}

TEST_F(ZdIniFileTest, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string old_text = "[S]\r\na=1\r\n";
  std::string path = WriteFile(old_text);
#ifndef _WIN32
  ::chmod(path.c_str(), 0640);
#endif
  ZdIniFile ini(path.c_str(), true, false);
  ini.GetSection("S")->SetString("a", "2");
  // Written as it is, this value would be read back as a section "[Evil]" with an entry of its
  // own.
  ini.GetSection("T")->SetString("injected", "x\r\n[Evil]\r\nk=v");
  ZdException error = Raised([&] { ini.Write(true, ZdIniFile::kReadFlags); });
  EXPECT_STREQ(error.GetMessage(), "Cannot write the key \"injected\"; it or its value would not read back.");
  // Section S comes first and is valid, so the failure happens after writing has begun. Only the
  // temporary file may have received the new text.
  EXPECT_EQ(ReadFile(path), old_text);
  EXPECT_EQ(FilesInFolder(), 1);

  // Once the bad entry is gone the write goes through and keeps the file's mode.
  ini.GetSection("T")->SetString("injected", "");
  // An empty value leaves section T with nothing to write, so its header is missing as well.
  ini.Write(true, ZdIniFile::kReadFlags);
  EXPECT_EQ(ReadFile(path), "[S]\r\na=2\r\n\r\n");
#ifndef _WIN32
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  // The replacement is a new file with a mode of its own, so the old mode has to be carried over.
  // The mask removes the bits for the file type.
  EXPECT_EQ(status.st_mode & 0777, 0640u);
#endif
}

// The new text is on the disk before it replaces the old file.
TEST_F(ZdIniFileTest, WriteSyncsTheNewFileBeforeItReplacesTheOld) {
  std::string path = WriteFile("[S]\r\na=1\r\n");
  ZdIniFile ini(path.c_str(), true, false);
  ini.GetSection("S")->SetString("a", "2");
  // Has to exist before Write, since it observes what happens during the call.
  SyncRecorder syncs(path);
  ini.Write(true, ZdIniFile::kReadFlags);
  EXPECT_EQ(ReadFile(path), "[S]\r\na=2\r\n\r\n");
  EXPECT_TRUE(syncs.NewContentSyncedBeforeItReplacedTheTarget());
  EXPECT_EQ(FilesInFolder(), 1);
}

// A file-size limit makes the writing of the temporary file fail half-way, as
// a full disk would.
TEST_F(ZdIniFileTest, WriteThatRunsOutOfSpaceLeavesTheOldFileWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "a file-size limit (setrlimit) is POSIX only";
#else
  const std::string old_text = "[S]\r\na=1\r\n";
  std::string path = WriteFile(old_text);
  ZdIniFile ini(path.c_str(), true, false);
  // The value alone is larger than the limit of 4096 bytes set below, so the write cannot succeed.
  ini.GetSection("S")->SetString("a", std::string(10000, 'x').c_str());

  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  // Only the soft limit is lowered. An ordinary user could not raise the hard limit again
  // afterwards.
  small.rlim_cur = 4096;
  // By default this signal ends the process. When it is ignored, the write beyond the limit fails
  // with an error that ZdIO can report.
  void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Raised catches the exception, so the limit and the handler are restored before any check runs.
  // A check that fails under the limit might not be able to write its own output.
  ZdException error = Raised([&] { ini.Write(true, ZdIniFile::kReadFlags); });
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_NE(std::string(error.GetCallPath()).find("Write() of ZdIniFile"), std::string::npos);
  // The innermost frame is the write itself, so the failure came up while the text was written and
  // not at the closing of the file. The CR LF makes sure that the class name ends there.
  EXPECT_EQ(std::string(error.GetCallPath()).rfind("Write() of ZdIO\r\n", 0), 0u);
  EXPECT_EQ(ReadFile(path), old_text);
  EXPECT_EQ(FilesInFolder(), 1);
  // The document is still open on the old file.
  EXPECT_STREQ(ini.GetSection("S")->GetString("a", nullptr), std::string(10000, 'x').c_str());
  ini.LoadSectionNames(false);
  // The section in memory and the one found again in the old file make two.
  EXPECT_EQ(ini.GetNumSections(), 2);
#endif
}

TEST_F(ZdIniFileTest, WriteThroughALinkChangesTheLinkedFileAndKeepsTheLink) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
  std::string real = WriteFile("[S]\na=1\n", "real.ini");
  std::string link = PathOf("link.ini");
  fs::create_symlink(real, link);
  ZdIniFile ini(link.c_str(), true, false);
  ini.GetSection("S")->SetString("a", "2");
  ini.Write(true, ZdIniFile::kReadFlags);
  // Renaming the temporary file onto the link would replace the link and leave the linked file
  // unchanged, so Write has to find the real file first.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[S]\r\na=2\r\n\r\n");
  EXPECT_EQ(FilesInFolder(), 2);
#endif
}

#ifndef _WIN32
// The superuser may write any file, so a test run as the superuser acts as
// "nobody" for a while.
class UnprivilegedScope {
 public:
  // Only the effective user changes. The real user stays root, which is what allows the destructor
  // to switch back.
  UnprivilegedScope() : was_root_(::geteuid() == 0) {
    if (was_root_) {
      EXPECT_EQ(::seteuid(65534), 0);
    }
  }
  ~UnprivilegedScope() {
    if (was_root_) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }

 private:
  // Remembers whether the constructor switched; for an ordinary user both ends do nothing.
  bool was_root_;
};
#endif

TEST_F(ZdIniFileTest, WriteRefusesAFileThatMayNotBeWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "file modes and seteuid are POSIX; tests/windows refuses a read-only file";
#else
  std::string path = WriteFile("[S]\na=1\n");
  ::chmod(path.c_str(), 0444);
  ::chmod(folder_.Path().c_str(), 0777);
  // The switch comes after the files are prepared and ends before the fixture cleans up. The
  // folder is open to everybody, so a refusal can only come from the mode of the file itself.
  UnprivilegedScope unprivileged;
  ZdIniFile ini(path.c_str(), true, false);
  ini.GetSection("S")->SetString("a", "2");
  // On POSIX, renaming over a file needs permission for the folder and not for the file. Write
  // must therefore check the old file itself, or a read-only one would be replaced.
  ZdException error = Raised([&] { ini.Write(true, ZdIniFile::kReadFlags); });
  EXPECT_EQ(std::string(error.GetMessage()).rfind("Could not replace \"" + path + "\" -- ", 0), 0u);
  EXPECT_EQ(ReadFile(path), "[S]\na=1\n");
  EXPECT_EQ(FilesInFolder(), 1);
#endif
}

}  // namespace
