// Names with non-ASCII characters (an accented letter, CJK characters) keep
// every character through the library, the text files, a settings save and
// the command line, which writes the example's output byte for byte: CR LF
// line ends, as on every OS.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/TempFolder.h"
#include "OsFile.h"
#include "Process.h"
#include "ZdFileName.h"
#include "ZdIO.h"
#include "platform/text/TextReader.h"
#include "platform/text/TextWriter.h"
#include "settings/AtomicFile.h"

namespace {

const std::string kBase = "Pr\xC3\xBC" "fung-\xE6\x97\xA5\xE6\x9C\xAC";  // "Prüfung-日本" in UTF-8

// Whether the system has a file of exactly this (wide) name.
bool SystemHas(const std::string& utf8) { return ::GetFileAttributesW(Wide(utf8).c_str()) != INVALID_FILE_ATTRIBUTES; }

TEST(NonAsciiNames, KeepEveryCharacterThroughEveryLayer) {
  TempFolder folder;
  const std::string text = folder / (kBase + ".txt");
  TextWriter writer;
  ASSERT_TRUE(writer.Open(text.c_str())) << writer.Error();
  writer.Write("line\n", 5);
  ASSERT_TRUE(writer.Close());
  EXPECT_TRUE(SystemHas(text));

  TextReader reader;
  ASSERT_TRUE(reader.Open(text.c_str())) << reader.Error();
  char bytes[8] = {};
  EXPECT_EQ(reader.Read(bytes, sizeof bytes), 5u);  // the CR is dropped
  EXPECT_EQ(std::string(bytes, 5), "line\n");

  ZdIO io(text.c_str(), ZDIO_OPEN_READ);
  ZdString line;
  io.ReadLine(line);
  EXPECT_TRUE(line == "line");

  ZdFileName split(text.c_str());
  EXPECT_STREQ(split.GetFileName(), kBase.c_str());
  EXPECT_STREQ(split.GetExtension(), ".txt");

  const std::string settings = folder / (kBase + ".cvt");
  cvt::ReplaceFileAtomically(settings, "[Conversion Information]\r\n");
  EXPECT_TRUE(SystemHas(settings));
  EXPECT_EQ(os::FileSizeByName(settings.c_str()), 26);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

TEST(NonAsciiNames, TheCommandLineTakesThemAndWritesTheExampleByteForByte) {
  TempFolder folder;
  const std::string input = folder / (kBase + "-in.txt");
  const std::string output = folder / (kBase + "-out.txt");
  const std::string report = folder / (kBase + "-report.txt");
  PutFile(input, GetFile(ICD_EXAMPLES "/sample.txt"));
  Process run(ICD_PROGRAM, {"convert", "--input", input, "--output", output, "--report", report,
                            "--in-length", "60", "--out-length", "60", "--site-col", "11", "--hist-col", "21",
                            "--beh-col", "25", "--icdo3-hist-col", "31", "--icdo3-beh-col", "35", "--flags-col",
                            "41", "--conversion-col", "46"});
  ASSERT_TRUE(run.Started());
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_TRUE(SystemHas(output));
  EXPECT_EQ(GetFile(output), GetFile(ICD_EXAMPLES "/expected/sample-converted.txt"));
  EXPECT_EQ(GetFile(report), GetFile(ICD_EXAMPLES "/expected/sample-report.txt"));
}

}  // namespace
