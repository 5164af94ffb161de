/*
 * Runs whole NAACCR XML conversions in temp folders and compares output, report, counts and error
 * texts with what is expected. Many tests hold one template with "{old|new}" marks, convert
 * Before() of it and expect After() of it, so a byte changed outside the marks fails the test.
 * Convert() turns an ICDException into text; tests that need the exception itself, an observer or
 * an input packed from pieces call ConvertNaaccrXml() directly. One test also runs the fixed-width
 * Wrapper() on the same records and takes its codes and report as the reference.
 */
#include "formats/naaccr-xml/NaaccrXmlRun.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../../support/HeapPeak.h"
#include "../../support/TempFolder.h"
#include "../GzipBytes.h"
#include "NaaccrXmlFixtures.h"
#include "engine/ICDException.h"
#include "formats/fixed-width/Wrapper.h"
#include "platform/InputLimits.h"

namespace {

// What one Convert() call left behind. After a throw ok stays false, error holds the message and
// counts keeps its defaults, while output and report are read from disk either way.
struct Outcome {
  bool ok = false;
  std::string output, report, error;
  RunCounts counts;
};

// Converts input (written to in.xml) into out.xml and report.txt of folder.
Outcome Convert(const TempFolder& folder, const std::string& input, const NaaccrXmlOptions& options = {},
                ReviewSink* review = nullptr, const std::string& outputName = "out.xml") {
  // The input is named in.xml whatever it holds, gzip bytes included, and a second call in the
  // same folder replaces it. Outputs of earlier calls stay unless the same output name is used
  // again.
  PutFile(folder / "in.xml", input);
  Outcome outcome;
  try {
    // The default null review gives a ReviewTarget with no sink, so a test that does not look at
    // the review list passes nothing.
    outcome.counts = ConvertNaaccrXml((folder / "in.xml").c_str(), (folder / outputName).c_str(),
                                      (folder / "report.txt").c_str(), options, ReviewTarget{review}).counts;
    outcome.ok = true;
  } catch (ICDException& error) {
    outcome.error = error.GetMessage();
  }
  // Read after a failure as well, so that a test of a refused run can see that an older output is
  // still what it was.
  outcome.output = GetFile(folder / outputName);
  outcome.report = GetFile(folder / "report.txt");
  return outcome;
}

// Leaves alone a Tumor whose ICD-O-3 histology already holds a value. The other options keep their
// defaults, so a Tumor that is recoded still gets its icdO3ConversionFlag.
NaaccrXmlOptions OnlyIfBlank() {
  NaaccrXmlOptions options;
  options.onlyIfBlank = true;
  return options;
}

// The conversion flag is on by default, as the cases run with {} show by expecting a "1" in
// icdO3ConversionFlag.
NaaccrXmlOptions NoConversionFlag() {
  NaaccrXmlOptions options;
  options.conversionFlag = false;
  return options;
}

// Names the Item that receives the four flag digits. With default options no such Item is written,
// so the expected documents of the other cases hold none.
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
    "\t\t\t<ext:Audit when=\"2001\"><ext:By>me</ext:By><ext:Tumor>an extension's own</ext:Tumor></ext:Audit>\r\n"
    "\t\t</Tumor>\r\n"
    "\t</Patient>\r\n"
    "</NaaccrData>\r\n"
    "<!-- end -->\r\n";

// The Tumor's codes are spelled in ways that must be decoded for reading but kept in the output:
// "C&#53;00" reads as C500, since character 53 is "5", and the histology 8120 sits in a CDATA
// section. With behavior 0 they become 8120, 1 and flag 1. The flag Item is an empty-element tag,
// so its "/>" has to turn into ">1</Item>". The primarySite inside ext:Note lies outside the Tumor
// and must not be taken for its site.
TEST(NaaccrXmlRun, ChangesOnlyTheTextsOfTheConvertedItems) {
  TempFolder folder;
  const Outcome outcome = Convert(folder, Before(kWholeDocument));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.output, After(kWholeDocument));
  // The ext:Tumor inside ext:Audit belongs to another namespace, so it is not counted as a second
  // Tumor.
  EXPECT_EQ(outcome.counts.read, 1);
  EXPECT_EQ(outcome.counts.handReview1, 1);  // 8120/0 is listed for hand review 1
}

// One Tumor's items in, the same Tumor out, for the cases the rule turns on.
TEST(NaaccrXmlRun, ConvertsEachTumorAsTheEngineSays) {
  // A result item that is present is filled where it stands, and one that is absent is inserted.
  // icdO3ConversionFlag is the exception: when the codes come out as 9999 and 9 it is neither
  // filled nor inserted. The flags item holds hand review, site, histology and behavior in that
  // order, so site D500 with behavior 7 gives "0101".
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
      {"no ICD-O-2 item at all: a modern Tumor, left as it is",
       Line("primarySite", "C500") + Line("histologicTypeIcdO3", "8500") + Line("behaviorCodeIcdO3", "3") +
           Line("icdO3ConversionFlag", ""),
       {}},
      {"empty or blank ICD-O-2 histology and behavior: left as it is too",
       Line("primarySite", "") + "      <Item naaccrId=\"histologyIcdO2\"/>\n" + Line("behaviorIcdO2", " ") +
           Line("histologicTypeIcdO3", "8000") + Line("behaviorCodeIcdO3", "3"),
       {}},
      {"an absent ICD-O-2 behavior beside a histology reads as blank: invalid, 9999",
       Line("primarySite", "C500") + Line("histologyIcdO2", "8500") + Line("histologicTypeIcdO3", "{|9999}") +
           Line("behaviorCodeIcdO3", "{|9}") + Line("icdO3ConversionFlag", ""),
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
    TempFolder folder;
    const std::string document = OneTumor(c.tumor);
    const Outcome outcome = Convert(folder, Before(document), c.options);
    // A failed run ends the whole test here, because comparing its output would only add noise; a
    // wrong output below is reported and the next case still runs.
    ASSERT_TRUE(outcome.ok) << c.what << ": " << outcome.error;
    EXPECT_EQ(outcome.output, After(document)) << c.what;
  }
}

// Three Tumors show three outcomes. The first converts, and its new Items go after the last
// n:Item, before x:Extra, not at the end of the Tumor. The second has only a behavior; that is
// enough to count as having ICD-O-2 codes, so the missing site and histology read as blank and
// give 9999 and 9 without a conversion flag. The third is empty and keeps its "<n:Tumor/>" form.
// The document also ends without a line end, which must not be added.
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
      "  <n:Tumor>\n"
      "   <n:Item naaccrId=\"behaviorIcdO2\">3</n:Item>{|\n"
      "   <n:Item naaccrId=\"histologicTypeIcdO3\">9999</n:Item>\n"
      "   <n:Item naaccrId=\"behaviorCodeIcdO3\">9</n:Item>}\n"
      "  </n:Tumor>\n"
      "  <n:Tumor/>\n"
      " </n:Patient>\n"
      "</n:NaaccrData>";
  TempFolder folder;
  const Outcome outcome = Convert(folder, Before(prefixed));
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.output, After(prefixed));
  // The empty Tumor counts as read too, so read covers converted, unconverted and code-less Tumors
  // alike.
  EXPECT_EQ(outcome.counts.read, 3);
  // The second Tumor, whose histology became 9999.
  EXPECT_EQ(outcome.counts.notConverted, 1);
  EXPECT_EQ(outcome.counts.withoutIcdO2, 1);  // the empty Tumor
}

// Whether a document is well-formed XML with namespaces (every prefix bound).
bool WellFormed(const std::string& document) {
  // The namespace-aware parser is what makes an unbound prefix an error; a plain expat parser
  // would accept "<n:Item>" without a declaration of n. The tab only separates namespace and local
  // name in the names given to handlers, and none are set here.
  const XML_Parser parser = XML_ParserCreateNS(nullptr, '\t');
  // XML_TRUE marks this as the last piece, so a document that stops before its root is closed
  // counts as an error. The cast to int suits these short texts.
  const bool wellFormed =
      XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return wellFormed;
}

// Items a run adds are named from their Tumor, never from a declaration that
// one of the Tumor's Items makes for itself: the output is well-formed, the
// new Items are NAACCR Items, and converting the output again changes nothing.
TEST(NaaccrXmlRun, InsertsItemsInTheNamespaceOfTheirTumor) {
  // The quotes are part of the value, so it can be put directly after "xmlns=" in the documents
  // below.
  const std::string naaccr = "\"http://naaccr.org/naaccrxml\"";
  // The expected insertion, with "$" standing where a prefix goes in both the start and the end
  // tag. The text before "|" is empty, so Before() leaves no trace of it.
  const std::string added =
      "{|\n"
      "   <$Item naaccrId=\"histologicTypeIcdO3\">8140</$Item>\n"
      "   <$Item naaccrId=\"behaviorCodeIcdO3\">3</$Item>\n"
      "   <$Item naaccrId=\"icdO3ConversionFlag\">1</$Item>}\n";
  // The Items a Tumor of the given prefix ("" or "n:") gets.
  auto addedWith = [&](const std::string& prefix) {
    std::string items = added;
    // Each pass replaces the first "$" left, six in all, and the loop ends because no prefix
    // contains "$". With "n:" the text "<$Item" becomes "<n:Item"; with "" the mark just
    // disappears.
    for (std::size_t at; (at = items.find('$')) != std::string::npos;) items.replace(at, 1, prefix);
    return items;
  };
  // Here open is the text of the root's namespace declarations and goes inside its start tag. The
  // prefix is applied to NaaccrData, Patient and Tumor only; items brings its own tags, so a case
  // can give the Items a different prefix from their Tumor.
  auto tumorOf = [](const std::string& prefix, const std::string& open, const std::string& items) {
    return "<" + prefix + "NaaccrData" + open + ">\n <" + prefix + "Patient>\n  <" + prefix + "Tumor>\n" + items +
           "  </" + prefix + "Tumor>\n </" + prefix + "Patient>\n</" + prefix + "NaaccrData>\n";
  };
  struct Case {
    const char* what;
    std::string document;
  } const cases[] = {
      {"the usual shape: the default namespace declared on the root",
       tumorOf("", " xmlns=" + naaccr,
               "   <Item naaccrId=\"primarySite\">C619</Item>\n"
               "   <Item naaccrId=\"histologyIcdO2\">8140</Item>\n"
               "   <Item naaccrId=\"behaviorIcdO2\">3</Item>" + addedWith(""))},
      {"a prefix declared on the last Item",
       tumorOf("", " xmlns=" + naaccr,
               "   <Item naaccrId=\"primarySite\">C619</Item>\n"
               "   <Item naaccrId=\"histologyIcdO2\">8140</Item>\n"
               "   <x:Item xmlns:x=" + naaccr + " naaccrId=\"behaviorIcdO2\">3</x:Item>" + addedWith(""))},
      {"the default namespace declared on each Item, the Tumor prefixed",
       tumorOf("n:", " xmlns:n=" + naaccr,
               "   <Item xmlns=" + naaccr + " naaccrId=\"primarySite\">C619</Item>\n"
               "   <Item xmlns=" + naaccr + " naaccrId=\"histologyIcdO2\">8140</Item>\n"
               "   <Item xmlns=" + naaccr + " naaccrId=\"behaviorIcdO2\">3</Item>" + addedWith("n:"))},
      {"another prefix declared on the root, the Items unprefixed in the default namespace",
       tumorOf("n:", " xmlns:n=" + naaccr + " xmlns=" + naaccr,
               "   <Item naaccrId=\"primarySite\">C619</Item>\n"
               "   <Item naaccrId=\"histologyIcdO2\">8140</Item>\n"
               "   <Item naaccrId=\"behaviorIcdO2\">3</Item>" + addedWith("n:"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    // The input is checked first, so that a failure of the same check on the output can only come
    // from what the run wrote.
    EXPECT_TRUE(WellFormed(Before(c.document)));
    const Outcome first = Convert(folder, Before(c.document));
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.output, After(c.document));
    EXPECT_TRUE(WellFormed(first.output));
    // The second run finds histologicTypeIcdO3 filled and must leave the Tumor alone. An Item
    // added in a wrong namespace would not be seen as the Tumor's own: the histology would read as
    // blank and a second set of Items would be added.
    const Outcome again = Convert(folder, first.output, OnlyIfBlank());
    EXPECT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.output, first.output);
  }
}

// Several Patients with several Tumors: each Tumor is one record of the
// report, and the review list names it by patientIdNumber and tumorRecordNumber.
TEST(NaaccrXmlRun, CountsTumorsAndListsThemForReviewByTheirNumbers) {
  // Holds copies of what the sink is given, so the comparison after the run does not depend on how
  // long the record's own data lives.
  struct Listed {
    std::int64_t number;
    std::string patient, tumor, flags;
  };
  class ListingSink : public ReviewSink {
   public:
    void Add(const ReviewRecord& record) override {
      listed.push_back({record.number, std::string(record.identity.first), std::string(record.identity.second),
                        record.codes->flags});
    }
    std::vector<Listed> listed;
  } sink;
  auto tumor = [](const char* number, const char* site, const char* histology, const char* behavior) {
    return "<Tumor>" + Item("tumorRecordNumber", number) + Item("primarySite", site) +
           Item("histologyIcdO2", histology) + Item("behaviorIcdO2", behavior) + "</Tumor>\n";
  };
  // Five Tumors in two Patients, with tumorRecordNumber starting again at 01 in the second. In
  // order they are a plain conversion, a hand review 1 (8120/0), an invalid site (D500), another
  // plain conversion and an invalid behavior (7).
  const std::string input = "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n<Patient>" +
                            Item("patientIdNumber", "00000011") + tumor("01", "C500", "8500", "3") +
                            tumor("02", "C500", "8120", "0") + "</Patient>\n<Patient>" +
                            Item("patientIdNumber", "00000012") + tumor("01", "D500", "8500", "3") +
                            tumor("02", "C739", "8510", "3") + tumor("03", "C500", "8000", "7") +
                            "</Patient>\n</NaaccrData>\n";
  TempFolder folder;
  const Outcome outcome = Convert(folder, input, {}, &sink);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  RunCounts expected;
  // Tumors that could not be converted are still written, with 9999 and 9, so written equals read;
  // the two of them are counted again in notConverted.
  expected.read = expected.written = 5;
  expected.notConverted = 2;
  expected.handReview1 = 1;
  expected.siteOutOfRange = 1;
  expected.invalidBehavior = 1;
  // FormatReport() ends its lines with LF while the report file has CR LF, so the expected text is
  // converted before the comparison.
  EXPECT_EQ(outcome.report, [&] {
    std::string text = FormatReport(expected);
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
  }());
  // A fatal check, since the loop below indexes the first three entries.
  ASSERT_EQ(sink.listed.size(), 3u);
  // The number runs through the whole file, not through one Patient: the second Patient's first
  // Tumor is number 3. Numbers 1 and 4 are missing because their flags would be "0000". The place
  // of the 1 tells the reason: first digit for hand review, second for site, fourth for behavior.
  const Listed want[] = {{2, "00000011", "02", "1000"}, {3, "00000012", "01", "0100"}, {5, "00000012", "03", "0001"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sink.listed[i].number, want[i].number);
    EXPECT_EQ(sink.listed[i].patient, want[i].patient);
    EXPECT_EQ(sink.listed[i].tumor, want[i].tumor);
    EXPECT_EQ(sink.listed[i].flags, want[i].flags);
  }
}

// Documents the run refuses: a clear message with the line and column (and
// the patient and tumor when known); no output or report is left behind, and
// an older output is kept as it was.
TEST(NaaccrXmlRun, RefusesWhatItCannotConvertSoundlyAndLeavesNoOutput) {
  // Cut 30 bytes before its end for the truncated case, which leaves elements open at the end of
  // the input.
  const std::string valid = OneTumor(Line("tumorRecordNumber", "01") + Line("primarySite", "C500"));
  struct Case {
    const char* what;
    std::string input;
    std::string message;  // the start of the error message
  } const cases[] = {
      {"not well-formed", OneTumor(Line("primarySite", "C500").replace(6, 5, "<Itme")),
       "The Input File is not well-formed XML: mismatched tag at line 6, column 42 (patient \"00000001\", tumor number 1 of the patient)."},
      {"truncated", valid.substr(0, valid.size() - 30), "The Input File is not well-formed XML: "},
      {"empty", "", "The Input File is not well-formed XML: no element found at line 1, column 1."},
      {"another root", "<?xml version=\"1.0\"?>\n<Data xmlns=\"http://naaccr.org/naaccrxml\"/>",
       "The Input File is not a NAACCR XML document: its root element is \"Data\", not NaaccrData in the NAACCR "
       "namespace at line 2, column 1."},
      {"another namespace", "<NaaccrData xmlns=\"urn:other\"/>", "The Input File is not a NAACCR XML document"},
      {"a Tumor outside a Patient", "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n  <Tumor/></NaaccrData>",
       "The Input File holds a Tumor that is not a child of a NAACCR Patient at line 2, column 3."},
      {"a Tumor in a misspelled Patient",
       "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n  <Patien>\n    <Tumor/>\n  </Patien>\n</NaaccrData>",
       "The Input File holds a Tumor that is not a child of a NAACCR Patient at line 3, column 5."},
      {"a Tumor in a Patient of no namespace",
       "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n  <Patient xmlns=\"\">\n    <Tumor/>\n  </Patient>\n"
       "</NaaccrData>",
       "The Input File holds a Tumor that is not a child of a NAACCR Patient at line 3, column 5."},
      {"a Tumor in an extension of a Patient",
       "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n  <Patient>\n    <x:Old xmlns:x=\"urn:x\"><Tumor/></x:Old>\n"
       "  </Patient>\n</NaaccrData>",
       "The Input File holds a Tumor that is not a child of a NAACCR Patient at line 3, column 28 (patient number 1 in "
       "the file)."},
      {"a Tumor in an Item", OneTumor("", "    <Item naaccrId=\"x\"><Tumor/></Item>\n"),
       "The Input File holds a Tumor that is not a child of a NAACCR Patient at line 4, column 24 (patient number 1 "
       "in the file)."},
      {"a declaration that gives Items attributes",
       "<!DOCTYPE NaaccrData [ <!ATTLIST Item naaccrId CDATA \"primarySite\"> ]>\n"
       "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"/>",
       "The Input File declares attributes of the element \"Item\"; document type declarations are refused"},
      {"an item too long", OneTumor(Line("tumorRecordNumber", "02") + Line("primarySite", "C5000")),
       "The Input File holds the item \"primarySite\" with 5 characters at line 7, column 7, where it takes at most 4 "
       "(patient \"00000001\", tumor \"02\")."},
      {"an item twice", OneTumor(Line("histologyIcdO2", "8000") + Line("histologyIcdO2", "8000")),
       "The Input File holds the item \"histologyIcdO2\" twice in one Tumor at line 7, column 7"},
      {"an element in an item", OneTumor(Line("behaviorIcdO2", "<b>3</b>")),
       "The Input File holds an element inside the item behaviorIcdO2; items hold text only at line 6"},
      {"UTF-16", std::string("\xff\xfe<\0N\0", 6), "The Input File is written in UTF-16 or UTF-32"},
      {"an encoding whose bytes could change",
       "<?xml version=\"1.0\" encoding=\"windows-1250\"?><NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"/>",
       "The Input File is written in the encoding \"windows-1250\""},
      {"an undeclared entity", OneTumor(Line("primarySite", "&site;")),
       "The Input File is not well-formed XML: undefined entity at line 6"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // With an older output in place, the test can tell a run that left it alone from one that
    // emptied, replaced or deleted it.
    PutFile(folder / "out.xml", "older output");
    const Outcome outcome = Convert(folder, c.input);
    EXPECT_FALSE(outcome.ok) << c.what;
    // Only the start is compared, so a case can leave out the position or the patient when it is
    // not the point. A message shorter than expected also fails, because substr() then returns
    // less.
    EXPECT_EQ(outcome.error.substr(0, c.message.size()), c.message) << c.what;
    EXPECT_EQ(outcome.output, "older output") << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder / "report.txt")) << c.what;
    // The two entries are in.xml and out.xml, so a temporary file left behind by the refused run
    // would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << c.what;  // no leftovers
  }
}

// An entity bomb and an external entity are refused at their declaration:
// nothing is expanded, no file is read.
TEST(NaaccrXmlRun, RefusesEntityBombsAndExternalEntities) {
  TempFolder folder;
  // A real file that could be read, so that the two external cases do not pass merely because
  // there was nothing to fetch.
  PutFile(folder / "secret.txt", "SECRET");
  std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE NaaccrData [\n <!ENTITY a0 \"lol\">\n";
  for (int i = 1; i < 30; ++i)
    bomb += " <!ENTITY a" + std::to_string(i) + " \"" + [&] {
      std::string refs;
      for (int k = 0; k < 10; ++k) refs += "&a" + std::to_string(i - 1) + ";";
      return refs;
    }() + "\">\n";
  // The declaration line of OneTumor() is cut off because bomb already starts with its own, and a
  // second one after the document type would be an error of another kind than the one tested.
  bomb += "]>\n" + OneTumor(Line("primarySite", "&a29;")).substr(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n").size());
  const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE NaaccrData [ <!ENTITY secret SYSTEM \"file://" +
                               (folder / "secret.txt") + "\"> ]>\n" +
                               "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"><Item naaccrId=\"x\">&secret;</Item></NaaccrData>";
  // A parameter entity is used inside the document type itself, through "%p;", so it would be
  // fetched before the root element is reached. It therefore needs a case of its own beside the
  // general entity.
  const std::string parameter = "<?xml version=\"1.0\"?>\n<!DOCTYPE NaaccrData [ <!ENTITY % p SYSTEM \"file://" +
                                (folder / "secret.txt") + "\"> %p; ]>\n<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\"/>";
  struct Case {
    const char* what;
    // Refers to the strings built above, which outlive the cases.
    const std::string& input;
    const char* message;
  } const cases[] = {
      {"entity bomb", bomb, "The Input File declares the entity \"a0\"; entities are refused so that no text is expanded or fetched at line 3"},
      {"external entity", external, "The Input File declares the entity \"secret\""},
      {"external parameter entity", parameter, "The Input File declares the entity \"p\""},
  };
  for (const Case& c : cases) {
    // The folder is shared by the cases, which works because no run may create out.xml: one that
    // did would fail the check below for itself and for the cases after it.
    const Outcome outcome = Convert(folder, c.input);
    EXPECT_FALSE(outcome.ok) << c.what;
    EXPECT_EQ(outcome.error.substr(0, std::strlen(c.message)), c.message) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.xml")) << c.what;
  }
}

// A gzip input is known by its content, whatever its name; an output named
// *.gz is gzip; a damaged or truncated gzip input fails with no output.
TEST(NaaccrXmlRun, ReadsAndWritesGzip) {
  const std::string document = OneTumor(Line("primarySite", "C619") + Line("histologyIcdO2", "8140") +
                                        Line("behaviorIcdO2", "3") + Line("histologicTypeIcdO3", "{    |8140}") +
                                        Line("behaviorCodeIcdO3", "{ |3}") + Line("icdO3ConversionFlag", "{|1}"));
  TempFolder folder;
  std::string packed = Gzip(Before(document));
  // Gzip bytes under the name in.xml must be unpacked, and since the output name has no .gz
  // ending, the result is plain text.
  Outcome outcome = Convert(folder, packed, {}, nullptr, "out.xml");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.output, After(document));
  // The ending counts in capitals too. The packed bytes are not compared, only what they unpack
  // to.
  outcome = Convert(folder, Before(document), {}, nullptr, "out.XML.GZ");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(Gunzip(outcome.output), After(document));
  // A gzip file may consist of several members, read as one stream. The second holds a comment,
  // which XML allows after the root element; a reader that stopped after the first member would
  // lose it without an error.
  outcome = Convert(folder, Gzip(Before(document)) + Gzip("<!-- a second member -->"), {}, nullptr, "two.xml");
  ASSERT_TRUE(outcome.ok) << outcome.error;
  EXPECT_EQ(outcome.output, After(document) + "<!-- a second member -->");

  // A gzip member ends in 8 bytes of checksum and length, so cutting 9 also takes the last byte of
  // the compressed data. The second sample keeps 12 bytes, the 10 of the fixed header and two
  // more, and goes on with filler.
  for (const std::string& damaged : {packed.substr(0, packed.size() - 9), packed.substr(0, 12) + std::string(40, 'x')}) {
    const Outcome failed = Convert(folder, damaged, {}, nullptr, "bad.xml");
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("could not be read to its end: the gzip data"), std::string::npos) << failed.error;
    // The name bad.xml is not used by the conversions above, whose outputs are still in this
    // folder.
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.xml"));
  }
}

// The input is read only in the encoding it declares when its bytes can be
// kept: an ISO-8859-1 or windows-1252 file comes out byte for byte, the bytes
// windows-1252 leaves without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) too.
TEST(NaaccrXmlRun, KeepsSingleByteEncodingsByteForByte) {
  std::string high;
  // The counter is an int because a char could not go past 0xff to end the loop. The result is the
  // 128 bytes outside ASCII, which cannot contain the "{", "|" or "}" that Before() and After()
  // look for.
  for (int byte = 0x80; byte <= 0xff; ++byte) high += static_cast<char>(byte);
  for (const char* encoding : {"ISO-8859-1", "windows-1252", "Cp1252", "cp1252", "WINDOWS-1252"}) {
    // The bytes appear both in a comment and in an Item the run does not change. In the site, 0xE4
    // is one character, so the value has the permitted four and is refused as a code, giving 9999
    // and 9, not as too long. The literal is split after \xe4 because the zeros would otherwise be
    // read as part of the escape. The UTF-8 declaration of OneTumor() is cut off in favour of the
    // one under test.
    const std::string document = "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>\n<!-- " + high +
                                 " -->\n" +
                                 OneTumor(Line("nameLast", high) + Line("primarySite", "C\xe4" "00") +
                                          Line("histologyIcdO2", "8000") + Line("behaviorIcdO2", "3") +
                                          Line("histologicTypeIcdO3", "{|9999}") + Line("behaviorCodeIcdO3", "{|9}"))
                                     .substr(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n").size());
    TempFolder folder;
    const Outcome outcome = Convert(folder, Before(document));
    ASSERT_TRUE(outcome.ok) << encoding << ": " << outcome.error;
    EXPECT_EQ(outcome.output, After(document)) << encoding;
    EXPECT_EQ(outcome.counts.siteOutOfRange, 1) << encoding;
  }
}

TEST(NaaccrXmlRun, RefusesOutputOrReportThatIsTheInputOrEachOther) {
  TempFolder folder;
  const std::string input = OneTumor(Line("primarySite", "C500"));
  PutFile(folder / "in.xml", input);
  // Needed for "sub/../in.xml", a second spelling of the input's path, and used itself as an
  // output that is not a plain file.
  std::filesystem::create_directory(folder / "sub");
  // The link is the same file under an unrelated name, which no comparison of path texts could
  // find out.
  std::filesystem::create_hard_link(folder / "in.xml", folder / "link.xml");
  // In the third case o.xml does not exist yet, so its two spellings must be matched without a
  // file to compare. The fourth names a folder that does not exist, which must be reported and not
  // created.
  struct Case {
    std::string output, report, message;
  } const cases[] = {
      {folder / "sub/../in.xml", folder / "r.txt", "Output File \"" + (folder / "sub/../in.xml") + "\" is the Input File"},
      {folder / "o.xml", folder / "link.xml", "Report File \"" + (folder / "link.xml") + "\" is the Input File"},
      {folder / "o.xml", folder / "sub/../o.xml", "Output File \"" + (folder / "o.xml") + "\" is also the Report File"},
      {folder / "none/o.xml", folder / "r.txt", "Output File \"" + (folder / "none/o.xml") + "\" cannot be created: the folder does not exist."},
      {folder / "sub", folder / "r.txt", "Output File \"" + (folder / "sub") + "\" is not a plain file"},
  };
  for (const Case& c : cases) {
    try {
      ConvertNaaccrXml((folder / "in.xml").c_str(), c.output.c_str(), c.report.c_str(), {});
      // Not fatal, so the checks below still show whether the input survived.
      ADD_FAILURE() << c.message;
    } catch (ICDException& error) {
      EXPECT_EQ(std::string(error.GetMessage()).substr(0, c.message.size()), c.message);
      EXPECT_EQ(std::string(error.GetCallPath()), "ConvertNaaccrXml() of NaaccrXml");
    }
    EXPECT_EQ(GetFile(folder / "in.xml"), input);
    // The three entries are in.xml, link.xml and sub; neither an output nor a report may have been
    // added by a refused run.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);
  }
}

// The same records as fixed-width records and as NAACCR XML Tumors give the
// same codes, flags and report, with the only-if-blank rule off and on.
TEST(NaaccrXmlRun, GivesTheCodesAFixedWidthRunGives) {
  // site, histology, behavior, ICD-O-3 histology already there: fixed-width fields.
  const char* const records[][4] = {
      {"C500", "8000", "3", "    "}, {"c809", "8000", "9", "    "}, {"D500", "8000", "3", "    "},
      {"C81 ", "8000", "3", "    "}, {"C500", "7999", "3", "    "}, {"C500", "80a0", "0", "    "},
      {"C500", "8000", "4", "    "}, {"    ", "    ", "3", "    "}, {"C500", "8005", "3", "    "},
      {"C500", "9508", "3", "    "}, {"C739", "8510", "3", "    "}, {"C500", "8510", "3", "    "},
      {"C441", "8832", "0", "    "}, {"C500", "8832", "1", "    "}, {"C541", "8930", "1", "    "},
      {"C649", "8930", "0", "    "}, {"C410", "9731", "3", "    "}, {"C500", "8120", "0", "    "},
      {"C500", "8511", "3", "    "}, {"C500", "8580", "1", "    "}, {"C500", "9134", "1", "    "},
      {"C500", "9422", "3", "    "}, {"C500", "8400", "3", "    "}, {"C500", "8720", "1", "    "},
      {"C500", "8726", "1", "    "}, {"C500", "9536", "0", "    "}, {"C500", "9685", "3", "    "},
      {"C500", "9960", "1", "    "}, {"C500", "9540", "3", "    "}, {"C500", "9580", "1", "    "},
      {"C500", "9981", "1", "    "}, {"C500", "8140", "3", "8140"}, {"C500", "8140", "3", "0000"},
      {"C500", "8140", "3", " 0  "}, {"C500", "8140", "3", " 123"}, {"X999", "8140", "3", "abcd"},
  };
  // For a text of blanks only, find_last_not_of() gives npos, and npos + 1 wraps to 0, so
  // everything is erased: "    " becomes "" and "C81 " becomes "C81".
  auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
  std::string fixedWidth, xml = "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n";
  // Every record has a behavior, so no Tumor is passed over for having no ICD-O-2 codes, a case
  // that the fixed-width run does not have.
  for (const auto& r : records) {
    // 4 + 4 + 1 + 4 characters of codes, a blank ICD-O-3 behavior and four blank flags make the 18
    // columns given to Wrapper() below.
    fixedWidth += std::string(r[0]) + r[1] + r[2] + r[3] + " " + "    " + "\n";
    // The XML side gets values without their trailing blanks, so equal results also show that
    // short values are filled up again. The behavior and flags Items are present but empty, so
    // that texts() finds one per Tumor even where the run passes a Tumor through.
    xml += "<Patient><Tumor>" + Item("primarySite", trimmed(r[0])) + Item("histologyIcdO2", trimmed(r[1])) +
           Item("behaviorIcdO2", trimmed(r[2])) + Item("histologicTypeIcdO3", trimmed(r[3])) +
           Item("behaviorCodeIcdO3", "") + Item("myFlags", "") + "</Tumor></Patient>\n";
  }
  xml += "</NaaccrData>\n";
  // The texts of one item in every Tumor, in order, blanks added up to length.
  auto texts = [](const std::string& document, const std::string& id, std::size_t length) {
    std::vector<std::string> found;
    const std::string open = "naaccrId=\"" + id + "\">";
    for (std::size_t at = document.find(open); at != std::string::npos; at = document.find(open, at + 1)) {
      // The search for "<" starts at the attribute, inside the start tag, so the first one found
      // opens the end tag and the text lies between.
      std::string text = document.substr(at + open.size(), document.find('<', at) - at - open.size());
      // The min() keeps the unsigned subtraction from wrapping when a text is longer than length;
      // such a text is kept as it is and fails the comparison. An empty flags Item becomes four
      // blanks.
      found.push_back(text.append(length - std::min(length, text.size()), ' '));
    }
    return found;
  };
  for (const bool onlyIfBlank : {false, true}) {
    TempFolder folder;
    PutFile(folder / "in.txt", fixedWidth);
    // Records of 18 characters in and out, site at column 1, histology at 5, behavior at 9, the
    // ICD-O-3 fields at 10 and 14, and flags at 15. The "0" turns the conversion mark off, as the
    // record has no column for it.
    Wrapper((folder / "in.txt").c_str(), (folder / "out.txt").c_str(), (folder / "fixed-report.txt").c_str(), "18",
            "18", "1", "5", "9", "10", "14", onlyIfBlank, "0", "15");
    NaaccrXmlOptions options = FlagsIn("myFlags");
    options.onlyIfBlank = onlyIfBlank;
    const Outcome outcome = Convert(folder, xml, options);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.report, GetFile(folder / "fixed-report.txt"));

    const std::string fixedOut = GetFile(folder / "out.txt");
    const auto histologies = texts(outcome.output, "histologicTypeIcdO3", 4);
    const auto behaviors = texts(outcome.output, "behaviorCodeIcdO3", 1);
    const auto flags = texts(outcome.output, "myFlags", 4);
    // The table's length is checked before the loop indexes the found texts by record number.
    ASSERT_EQ(histologies.size(), std::size(records));
    for (std::size_t i = 0; i < std::size(records); ++i) {
      // A record passed through keeps its blank flags and behavior in both.
      const std::string record = fixedOut.substr(i * 20, 18);
      // Each output record takes 20 bytes, 18 characters and CR LF, although the input lines end
      // in LF alone. From offset 9 come four characters of histology, one of behavior and four of
      // flags, in the order joined here.
      EXPECT_EQ(histologies[i] + behaviors[i] + flags[i], record.substr(9, 9)) << "record " << i;
    }
  }
}

// A run its observer stops (as Cancel or Ctrl-C does) raises RunStopped and
// leaves the output and report as they were. A stop is looked at between
// blocks of the document and once more before anything is put in place: here
// the whole document is one block, so the second question is that last one.
TEST(NaaccrXmlRun, StoppedRunLeavesOutputAndReportAsTheyWere) {
  // Records whether the run reported itself as finished, which a stopped run must not do.
  class Stopper : public RunObserver {
   public:
    void Progress(std::uint64_t, std::uint64_t) override {}
    void Finished(const RunCounts&) override { finished = true; }
    // Says yes to the second question only; the first one, between blocks, lets the run go on to
    // the end of the document.
    bool StopRequested() override { return ++asked == 2; }
    int asked = 0;
    bool finished = false;
  } stopper;
  std::string tumors;
  // At 75 bytes a line this makes about 158 KB.
  for (int i = 0; i < 2100; ++i) tumors += "<Patient><Tumor>" + Item("primarySite", "C500") + "</Tumor></Patient>\n";
  TempFolder folder;
  PutFile(folder / "in.xml", "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n" + tumors + "</NaaccrData>\n");
  PutFile(folder / "out.xml", "older output");
  try {
    ConvertNaaccrXml((folder / "in.xml").c_str(), (folder / "out.xml").c_str(), (folder / "report.txt").c_str(), {},
                     {}, &stopper);
    ADD_FAILURE() << "the run was not stopped";
  } catch (RunStopped& stop) {
    // Every Tumor had been handled when the stop came, so the stop took effect after the
    // conversion work and before the files were put in place.
    EXPECT_EQ(stop.RecordsHandled(), 2100);
    EXPECT_EQ(std::string(stop.GetCallPath()), "ConvertNaaccrXml() of NaaccrXml");
  }
  EXPECT_FALSE(stopper.finished);
  EXPECT_EQ(GetFile(folder / "out.xml"), "older output");
  EXPECT_FALSE(std::filesystem::exists(folder / "report.txt"));
  // Only in.xml and the older out.xml remain, so the finished but unused output was removed as
  // well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
}

// Input beyond a limit of platform/InputLimits.h is refused with the limit
// named and the place where it was passed, and memory stays within a small
// multiple of the limit: every input here holds many times its bound (packed,
// so the test files stay small).
TEST(NaaccrXmlRun, RefusesInputBeyondEachLimitInBoundedMemory) {
  constexpr std::size_t kSlack = 2 << 20;  // the run's own blocks (input, output, gzip)
  const std::string root = "<NaaccrData xmlns=\"http://naaccr.org/naaccrxml\">\n";
  const std::string item = "<Item naaccrId=\"primarySite\">C500</Item>\n";
  std::string names;  // more distinct element names than the parser may keep
  // Every name differs, because the parser keeps one copy of each distinct name; repeating one
  // name would not use up its memory.
  for (int i = 0; i < 300000; ++i) names += "<e" + std::to_string(i) + "/>";
  // Each piece is a text with the number of times it is repeated, such as 16 MB of "x" against a
  // limit of 1 MB. The error gives the place where the refused construct starts. For deep nesting,
  // the root is level 1, so the 1000th "<x>" is one level too many; 999 tags of 3 characters stand
  // before it, hence column 2998. A bound of 0 there means that nesting may cost nothing beyond
  // the run's own blocks.
  struct Case {
    const char* what;
    std::vector<Repeated> pieces;
    std::string message;
    std::size_t bound;
  } const cases[] = {
      {"a long comment",
       {{root + "  <!--"}, {"x", 16 << 20}, {"-->\n</NaaccrData>\n"}},
       "The Input File holds a piece of markup (a tag, comment, processing instruction, declaration or reference) longer than "
       "1 MB, the longest this program reads at line 2, column 3.",
       6 * limits::kLongestXmlMarkup},
      {"a long attribute",
       {{root + "  <Patient note=\""}, {"x", 16 << 20}, {"\"/>\n</NaaccrData>\n"}},
       "The Input File holds a piece of markup (a tag, comment, processing instruction, declaration or reference) longer than "
       "1 MB, the longest this program reads at line 2, column 3.",
       6 * limits::kLongestXmlMarkup},
      {"a comment never closed, early in a long file",
       {{root + "<!--\n"}, {"<Patient><Tumor>" + item + "</Tumor></Patient>\n", 400000}, {"</NaaccrData>\n"}},
       "The Input File holds a piece of markup (a tag, comment, processing instruction, declaration or reference) longer than "
       "1 MB, the longest this program reads at line 2, column 1.",
       6 * limits::kLongestXmlMarkup},
      {"a long character reference",
       {{root + "<Item naaccrId=\"x\">&#"}, {"0", 16 << 20}, {"65;</Item>\n</NaaccrData>\n"}},
       "The Input File holds a piece of markup (a tag, comment, processing instruction, declaration or reference) "
       "longer than 1 MB, the longest this program reads at line 2, column 20.",
       6 * limits::kLongestXmlMarkup},
      {"deep nesting", {{root}, {"<x>", 8000000}}, "The Input File nests elements more than 1000 deep, the deepest "
       "this program reads at line 2, column 2998.", 0},
      {"a long Tumor",
       {{root + "<Patient>\n<Tumor>\n"}, {"<Item naaccrId=\"textRemarks\">words</Item>\n", 1 << 20},
        {"</Tumor>\n</Patient>\n</NaaccrData>\n"}},
       "The Input File holds a Tumor longer than 4 MB, the longest this program reads at line 3, column 1 (patient "
       "number 1 in the file, tumor number 1 of the patient).",
       2 * limits::kLongestTumor},
      {"many distinct names", {{root}, {names, 4}, {"</NaaccrData>\n"}},
       "The Input File needs more than the 8 MB of memory this program gives the XML parser (which keeps every "
       "element, attribute and namespace prefix name the document uses) at line 2, column ",
       limits::kMostXmlParserMemory + limits::kLongestXmlMarkup},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    PutGzipFile(folder / "in.xml.gz", c.pieces);
    // Reset after the input has been written, so that the peak measured is that of the conversion
    // and not of packing the test file.
    heap_peak::Reset();
    try {
      ConvertNaaccrXml((folder / "in.xml.gz").c_str(), (folder / "out.xml").c_str(), (folder / "report.txt").c_str(), {});
      ADD_FAILURE() << c.what << ": not refused";
    } catch (ICDException& error) {
      EXPECT_EQ(std::string(error.GetMessage()).substr(0, c.message.size()), c.message) << c.what;
    }
    // For the 1 MB markup limit this allows 6 MB and the 2 MB of slack, half of the 16 MB comment,
    // so a run that collected the whole comment before refusing it would fail here.
    EXPECT_LT(heap_peak::Peak(), c.bound + kSlack) << c.what;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.xml")) << c.what;
  }
}

// The review list gets each code item's text as it stands, not as the engine
// reads it (a short value filled with blanks, a character outside ASCII as
// "?"), so that the value a person is shown is the record's own.
TEST(NaaccrXmlRun, ReviewListGetsTheItemsAsTheyStand) {
  class TextSink : public ReviewSink {
   public:
    void Add(const ReviewRecord& record) override {
      // In a sink, a fatal check leaves only Add(), not the test; the comparison of the list at
      // the end then fails as well.
      ASSERT_NE(record.texts, nullptr);
      listed.push_back(std::string(record.texts->site) + "|" + std::string(record.texts->histology) + "|" +
                       std::string(record.texts->behavior));
    }
    std::vector<std::string> listed;
  } sink;
  // In windows-1252 the byte 0x80 is the euro sign. The literal is split after it so that the
  // zeros are not taken into the escape. The Tumor is listed at all because its codes are invalid.
  const std::string input = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n" +
                            OneTumor(Line("primarySite", "C50") + Line("histologyIcdO2", "8\x80" "00") +
                                     "      <Item naaccrId=\"behaviorIcdO2\"/>\n")
                                .substr(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n").size());
  TempFolder folder;
  const Outcome outcome = Convert(folder, input, {}, &sink);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  // The site stays "C50" without a filling blank, the euro sign arrives as its three UTF-8 bytes,
  // and the empty behavior Item gives an empty text after the last bar.
  EXPECT_EQ(sink.listed, std::vector<std::string>{"C50|8\xE2\x82\xAC" "00|"});
}

}  // namespace
