/*
 * Checks that a file is told to be NAACCR XML from its content, by its root element: each sample
 * is written to a temp file and asked about by path. Another root, an encoding that is not read,
 * an empty file, a missing path and a named pipe must each give a plain false rather than an
 * error.
 */
#include "formats/naaccr-xml/NaaccrXmlDetect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "../../support/TempFolder.h"
#include "../GzipBytes.h"

namespace {

TEST(LooksLikeNaaccrXml, KnowsADocumentByItsFirstElement) {
  const std::string document =
      "<?xml version=\"1.0\"?>\n<!-- a registry's export -->\n<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">";
  const struct {
    const char* what;
    std::string bytes;
    bool recognised;
  } cases[] = {
      {"plain", document, true},
      {"gzip", Gzip(document), true},
      {"prefixed", "<n:NaaccrData xmlns:n=\"http://naaccr.org/naaccrxml\"/>", true},
      {"windows-1252", "<?xml version=\"1.0\" encoding=\"Cp1252\"?>\n<!-- \x80\x81 -->\n<NaaccrData/>", true},
      {"an encoding not read", "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<NaaccrData/>", false},
      {"another root", "<?xml version=\"1.0\"?><Data/>", false},
      {"fixed-width records", "0000000001C500      85003                     breast duct   \n", false},
      {"empty", "", false},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    // One path is rewritten for each case, so its name gives no hint and only the bytes can
    // decide.
    PutFile(folder / "in", c.bytes);
    EXPECT_EQ(LooksLikeNaaccrXml((folder / "in").c_str()), c.recognised) << c.what;
  }
  EXPECT_FALSE(LooksLikeNaaccrXml((folder / "missing").c_str()));
#ifndef _WIN32  // named pipes in folders are POSIX
  // A pipe is not opened (that would wait for a writer, and take its bytes).
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(LooksLikeNaaccrXml((folder / "fifo").c_str()));
#endif
}

}  // namespace
