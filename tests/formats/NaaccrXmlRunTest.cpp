/*
 * Runs ConvertNaaccrXml on small documents in a temporary folder and compares what it writes with
 * the expected text, byte for byte. Each document is written once with "{old|new}" marks: Before
 * gives the input and After the expected output, so a change to any unmarked byte fails the test.
 * Convert writes the input, runs the conversion and gathers the result in an Outcome, turning an
 * ICDException into text. The tests therefore check ok first, and only then the output and the
 * counts.
 */
#include "formats/naaccr-xml/NaaccrXmlRun.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempFolder.h"
#include "NaaccrXmlFixtures.h"
#include "batch/ICDException.h"

namespace {

// What one run left behind. When ok is false, error holds the exception's message and counts keeps
// its defaults, since nothing was returned to assign.
struct Outcome {
  bool ok = false;
  std::string output, report, error;
  RunCounts counts;
};

// Converts input (written to in.xml) into out.xml and report.txt of folder.
Outcome Convert(const TempFolder& folder, const std::string& input, const NaaccrXmlOptions& options = {},
                ReviewSink* review = nullptr, const std::string& outputName = "out.xml") {
  PutFile(folder / "in.xml", input);
  Outcome outcome;
  try {
    outcome.counts = ConvertNaaccrXml((folder / "in.xml").c_str(), (folder / outputName).c_str(),
                                      (folder / "report.txt").c_str(), options, review);
    // Reached only when the conversion returned; an exception of another type than ICDException
    // leaves Convert altogether.
    outcome.ok = true;
  } catch (ICDException& error) {
    outcome.error = error.GetMessage();
  }
  // Read after the catch, so a failed run's files can be checked as well.
  outcome.output = GetFile(folder / outputName);
  outcome.report = GetFile(folder / "report.txt");
  return outcome;
}

// Packs in a single deflate call, which Z_FINISH allows only if the buffer holds the whole result:
// hence the worst-case size from compressBound, with 64 bytes to spare for the gzip wrapper.
// Adding 16 to the window bits of 15 is what selects gzip instead of zlib framing.
std::string Gzip(const std::string& bytes) {
  std::string packed(compressBound(bytes.size()) + 64, '\0');
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(packed.data());
  z.avail_out = static_cast<uInt>(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(z.total_out);
  deflateEnd(&z);
  return packed;
}

// Unpacks block by block until inflate returns something other than Z_OK. Only Z_STREAM_END counts
// as success; cut-off, corrupt or empty input yields the fixed text instead, which then fails a
// comparison. Reading stops at the end of the first gzip member.
std::string Gunzip(const std::string& packed) {
  std::string bytes;
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  char block[4096];
  int status;
  do {
    z.next_out = reinterpret_cast<Bytef*>(block);
    z.avail_out = sizeof block;
    status = inflate(&z, Z_NO_FLUSH);
    // Appended before the status is tested, because the call that reports the end of the stream
    // can also deliver the last bytes.
    bytes.append(block, sizeof block - z.avail_out);
  } while (status == Z_OK);
  inflateEnd(&z);
  return status == Z_STREAM_END ? bytes : "(damaged gzip data)";
}

// With this option a Tumor whose ICD-O-3 histology holds a value keeps all its items, even a value
// the run would change: 8501/2 stays although 8500/3 would be recoded. A histology of four blanks
// counts as blank.
NaaccrXmlOptions OnlyIfBlank() {
  NaaccrXmlOptions options;
  options.onlyIfBlank = true;
  return options;
}

// The option has to be switched off here: the cases run with default options expect
// icdO3ConversionFlag to be written.
NaaccrXmlOptions NoConversionFlag() {
  NaaccrXmlOptions options;
  options.conversionFlag = false;
  return options;
}

// The named item receives four digits in the order hand review, invalid site, invalid histology,
// invalid behavior. Site D500 with histology 8500 and behavior 7 gives 0101.
NaaccrXmlOptions FlagsIn(const char* item) {
  NaaccrXmlOptions options;
  options.flagsItem = item;
  return options;
}

// Every kind of markup a NAACCR XML file may hold, with CR LF line ends,
// around the items the run changes: only the texts in "{old|new}" may differ.
const std::string kWholeDocument =
    "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone=\"yes\"?>\r\n"
    "<!-- exported 2024-01-31 -->\r\n"
    "<?registry-tool run=\"42\"?>\r\n"
    "<NaaccrData specificationVersion='1.4' baseDictionaryUri=\"http://naaccr.org/naaccrxml/naaccr-dictionary-230.xml\"\r\n"
    "            xmlns='http://naaccr.org/naaccrxml' xmlns:ext=\"http://registry.example/ext\"  recordType=\"A\">\r\n"
    "\t<Item naaccrId=\"registryId\">0000001234</Item>\r\n"
    "\t<Item naaccrId='vendorName'>Caf\xC3\xA9 &amp; Co &#x263A; &lt;ok&gt;</Item>\r\n"
    "\t<Patient>\r\n"
    "\t\t<Item naaccrId=\"patientIdNumber\">00000077</Item>\r\n"
    "\t\t<Item naaccrId=\"nameLast\"><![CDATA[O'Brien <Jr>]]></Item>\r\n"
    "\t\t<ext:Note kind = 'x'><Item naaccrId=\"primarySite\">not an item of ours</Item></ext:Note>\r\n"
    "\t\t<Tumor>\r\n"
    "\t\t\t<Item naaccrId=\"tumorRecordNumber\">01</Item>\r\n"
    "\t\t\t<!-- codes from the 1998 abstract -->\r\n"
    "\t\t\t<Item naaccrId=\"primarySite\">C&#53;00</Item>\r\n"
    "\t\t\t<Item naaccrId=\"histologyIcdO2\"><![CDATA[8120]]></Item>\r\n"
    "\t\t\t<Item naaccrId=\"behaviorIcdO2\">0</Item>\r\n"
    "\t\t\t<Item naaccrId=\"histologicTypeIcdO3\">{    |8120}</Item>\r\n"
    "\t\t\t<Item   naaccrId = 'behaviorCodeIcdO3'  >{|1}</Item>\r\n"
    "\t\t\t<Item naaccrId=\"icdO3ConversionFlag\"{/>|>1</Item>}\r\n"
    "\t\t\t<Item naaccrId=\"myRegistryText\">line one\r\nline two &#13;</Item>\r\n"
    "\t\t\t<ext:Audit when=\"2001\"><ext:By>me</ext:By></ext:Audit>\r\n"
    "\t\t</Tumor>\r\n"
    "\t</Patient>\r\n"
    "</NaaccrData>\r\n"
    "<!-- end -->\r\n";

// The codes are read through the markup: C&#53;00 is C500 and the CDATA section is 8120, so with
// behavior 0 the result is 8120/1. The primarySite inside ext:Note must not be taken for the
// Tumor's own, and the self-closed flag item has to be opened to hold its 1.
TEST(NaaccrXmlRun, ChangesOnlyTheTextsOfTheConvertedItems) {
  TempFolder folder;
  const Outcome outcome = Convert(folder, Before(kWholeDocument));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.output, After(kWholeDocument));
  EXPECT_EQ(outcome.counts.read, 1);
  EXPECT_EQ(outcome.counts.handReview1, 1);  // 8120/0 is listed for hand review 1
}

// One Tumor's items in, the same Tumor out, for the cases the rule turns on.
TEST(NaaccrXmlRun, ConvertsEachTumorAsTheEngineSays) {
  // A Tumor that cannot be converted gets 9999 and 9 but no conversion flag: an empty flag item
  // stays empty and an absent one is not added. Site "C50" shows this, as it is read as "C50" and
  // a blank, which is no valid code.
  struct Case {
    const char* what;
    std::string tumor;  // "{old|new}" marks what changes
    NaaccrXmlOptions options;
  } const cases[] = {
      {"items in an unusual order, results replaced",
       Line("histologicTypeIcdO3", "{8000|8140}") + Line("behaviorIcdO2", "3") + Line("behaviorCodeIcdO3", "{2|3}") +
           Line("histologyIcdO2", "8140") + Line("primarySite", "C180") + Line("icdO3ConversionFlag", "{|1}"),
       {}},
      {"absent results inserted after the last Item, as it is indented",
       Line("primarySite", "C500") + Line("histologyIcdO2", "8500") + Line("behaviorIcdO2", "3") +
           "      <Item naaccrId=\"dateOfDiagnosis\">19990101</Item>{|\n"
           "      <Item naaccrId=\"histologicTypeIcdO3\">8500</Item>\n"
           "      <Item naaccrId=\"behaviorCodeIcdO3\">3</Item>\n"
           "      <Item naaccrId=\"icdO3ConversionFlag\">1</Item>}\n",
       {}},
      {"absent codes read as blank: invalid, 9999, and no conversion flag",
       Line("histologicTypeIcdO3", "{|9999}") + Line("behaviorCodeIcdO3", "{|9}") + Line("icdO3ConversionFlag", ""),
       {}},
      {"empty codes read as blank too",
       Line("primarySite", "") + "      <Item naaccrId=\"histologyIcdO2\"/>\n" + Line("behaviorIcdO2", "") +
           Line("histologicTypeIcdO3", "{8000|9999}") + Line("behaviorCodeIcdO3", "{3|9}"),
       {}},
      {"a short value is the value followed by blanks, as in a fixed-width field",
       Line("primarySite", "C50") + Line("histologyIcdO2", "8500") + Line("behaviorIcdO2", "3") +
           Line("histologicTypeIcdO3", "{|9999}") + Line("behaviorCodeIcdO3", "{|9}"),
       {}},
      {"only-if-blank: a Tumor with an ICD-O-3 histology is left as it is",
       Line("primarySite", "C500") + Line("histologyIcdO2", "8500") + Line("behaviorIcdO2", "3") +
           Line("histologicTypeIcdO3", "8501") + Line("behaviorCodeIcdO3", "2"),
       OnlyIfBlank()},
      {"only-if-blank: a blank ICD-O-3 histology is recoded",
       Line("primarySite", "C500") + Line("histologyIcdO2", "8500") + Line("behaviorIcdO2", "3") +
           Line("histologicTypeIcdO3", "{    |8500}") + Line("behaviorCodeIcdO3", "{ |3}") +
           Line("icdO3ConversionFlag", "{|1}"),
       OnlyIfBlank()},
      {"without the conversion flag, icdO3ConversionFlag is not touched",
       Line("primarySite", "C500") + Line("histologyIcdO2", "8500") + Line("behaviorIcdO2", "3") +
           Line("histologicTypeIcdO3", "{|8500}") + Line("behaviorCodeIcdO3", "{|3}") + Line("icdO3ConversionFlag", ""),
       NoConversionFlag()},
      {"a flags item named by the registry gets the four flags, inserted when absent",
       Line("primarySite", "D500") + Line("histologyIcdO2", "8500") + Line("behaviorIcdO2", "7") +
           Line("histologicTypeIcdO3", "{|9999}") + Line("behaviorCodeIcdO3", "{|9}") +
           Line("icdO3ConversionFlag", "") + "      <Item naaccrId=\"myFlags\">{|0101}</Item>\n",
       FlagsIn("myFlags")},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case, so no output of an earlier case can be mistaken for this
    // one's.
    TempFolder folder;
    const std::string document = OneTumor(c.tumor);
    const Outcome outcome = Convert(folder, Before(document), c.options);
    ASSERT_TRUE(outcome.ok) << c.what << ": " << outcome.error;
    EXPECT_EQ(outcome.output, After(document)) << c.what;
  }
}

// Three places to insert. The first Tumor gets its results after its last Item, before the foreign
// x:Extra element. The second has no Item to follow, so they go right after its start tag, one
// space deeper than the tag. The third is self-closed and must be opened and given an end tag on a
// line of its own.
TEST(NaaccrXmlRun, InsertsWithThePrefixAndIndentationOfTheDocument) {
  const std::string prefixed =
      "<n:NaaccrData xmlns:n=\"http://naaccr.org/naaccrxml\" specificationVersion=\"1.4\">\n"
      " <n:Patient>\n"
      "  <n:Tumor>\n"
      "   <n:Item naaccrId=\"primarySite\">C619</n:Item>\n"
      "   <n:Item naaccrId=\"histologyIcdO2\">8140</n:Item>\n"
      "   <n:Item naaccrId=\"behaviorIcdO2\">3</n:Item>{|\n"
      "   <n:Item naaccrId=\"histologicTypeIcdO3\">8140</n:Item>\n"
      "   <n:Item naaccrId=\"behaviorCodeIcdO3\">3</n:Item>\n"
      "   <n:Item naaccrId=\"icdO3ConversionFlag\">1</n:Item>}\n"
      "   <x:Extra xmlns:x=\"urn:x\"/>\n"
      "  </n:Tumor>\n"
      "  <n:Tumor>{|\n"
      "   <n:Item naaccrId=\"histologicTypeIcdO3\">9999</n:Item>\n"
      "   <n:Item naaccrId=\"behaviorCodeIcdO3\">9</n:Item>}\n"
      "  </n:Tumor>\n"
      "  <n:Tumor{/>|>\n"
      "   <n:Item naaccrId=\"histologicTypeIcdO3\">9999</n:Item>\n"
      "   <n:Item naaccrId=\"behaviorCodeIcdO3\">9</n:Item>\n"
      "  </n:Tumor>}\n"
      " </n:Patient>\n"
      "</n:NaaccrData>";
  TempFolder folder;
  const Outcome outcome = Convert(folder, Before(prefixed));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.output, After(prefixed));
  EXPECT_EQ(outcome.counts.read, 3);
  // The second and third Tumors have no codes at all, which read as blank; only C619 8140/3
  // converts.
  EXPECT_EQ(outcome.counts.notConverted, 2);
}

}  // namespace
