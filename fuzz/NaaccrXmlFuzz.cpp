// A NAACCR XML document of arbitrary bytes, converted by a whole run, and fed
// again to the rewriter and the Tumor converter in pieces of sizes drawn from
// the data (down to one byte), so that every tag, item and character
// reference may be cut between two pieces. The only-if-blank rule, the
// conversion flag and a flags item are drawn from the data.
//
// A crash, a hang (-timeout) or memory beyond the limit (-rss_limit_mb) is a
// fault. Checked too, on every input:
// - a run completes or is refused with ICDException (anything else is a
//   fault); a refused run leaves the old output and report exactly as they
//   were, and no run leaves a temporary file behind;
// - the document fed in pieces is refused with the same message as the run
//   (a malformed one: as malformed), or gives the same output bytes and the
//   same counts;
// - records read = written = the Tumors of the document;
// - the output is well-formed XML with namespaces (an Item added with a prefix
//   that is not bound where it stands is not);
// - converting the output again with the only-if-blank rule (every Tumor then
//   carries an ICD-O-3 histology) is accepted and gives the same bytes: the
//   Items a run adds are where a NAACCR reader looks for them, in the NAACCR
//   namespace, so a second run does not add them again.
//
// The dictionary naaccr_xml.dict gives the fuzzer the names and namespace
// declarations that make those shapes: prefixes and default namespaces
// declared on Items rather than on their Tumor.
#include <expat.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "engine/ICDException.h"
#include "formats/common/ByteSink.h"
#include "formats/naaccr-xml/NaaccrXmlRewriter.h"
#include "formats/naaccr-xml/NaaccrXmlRun.h"
#include "formats/naaccr-xml/TumorConverter.h"
#include "formats/naaccr-xml/XmlEncodings.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "NaaccrXmlFuzz: %s\n", what);
  std::abort();
}

const char* const kOldOutput = "old output";
const char* const kOldReport = "old report";

// What a conversion made of a document: its output, or the message that refused it.
struct Outcome {
  bool done = false;
  std::string output;  // when done
  std::string refusal;  // when not
  RunCounts counts;
};

Outcome Run(const std::string& input, const std::string& output, const std::string& report,
            const NaaccrXmlOptions& options) {
  fuzzfiles::Put(output, kOldOutput);
  fuzzfiles::Put(report, kOldReport);
  const std::vector<std::string> files = fuzzfiles::Entries();
  Outcome outcome;
  try {
    outcome.counts = ConvertNaaccrXml(input.c_str(), output.c_str(), report.c_str(), options).counts;
    outcome.done = true;
    outcome.output = fuzzfiles::Get(output);
  } catch (const ICDException& error) {
    outcome.refusal = error.GetMessage();
    if (fuzzfiles::Get(output) != kOldOutput || fuzzfiles::Get(report) != kOldReport)
      Fail("a refused run changed the output or the report");
  }
  if (fuzzfiles::Entries() != files) Fail("a run left a file behind");
  return outcome;
}

// The document handed to the rewriter in pieces of the drawn sizes (cycled).
Outcome Pieces(const std::string& document, const std::vector<std::size_t>& sizes, const NaaccrXmlOptions& options) {
  const std::string path = fuzzfiles::Path("pieces.xml");
  fuzzfiles::Put(path, "");
  Outcome outcome;
  ByteSink sink;
  if (!sink.Open(path.c_str(), false)) Fail("cannot open the sink");
  TumorConverter converter(options);
  RecordRun core(options.onlyIfBlank);
  converter.SetCore(core);
  try {
    NaaccrXmlRewriter rewriter(sink, converter.TumorItems(), converter.PatientItems(), converter);
    for (std::size_t at = 0, next = 0; at < document.size(); ++next) {
      const std::size_t count = std::min(document.size() - at, sizes[next % sizes.size()]);
      std::memcpy(rewriter.Space(count), document.data() + at, count);
      rewriter.Parse(count);
      at += count;
    }
    rewriter.Finish();
    if (!sink.Finish()) Fail("the sink failed");
    outcome.done = true;
    outcome.output = fuzzfiles::Get(path);
    outcome.counts = core.Counts();
    outcome.counts.written = core.Counts().read;
  } catch (const ICDException& error) {
    outcome.refusal = error.GetMessage();
    sink.Finish();
  }
  return outcome;
}

// The parser may tell the same malformed document in other words, or at
// another place, when it comes in pieces (a token cut between two pieces is
// judged when it is complete); every other refusal must be the same.
bool SameRefusal(const std::string& a, const std::string& b) {
  static const std::string kMalformed = "The Input File is not well-formed XML:";
  return a == b || (a.starts_with(kMalformed) && b.starts_with(kMalformed));
}

// Whether a document is well-formed XML with namespaces, read in the
// encodings a run reads.
bool WellFormed(const std::string& document) {
  const XML_Parser parser = XML_ParserCreateNS(nullptr, '\t');
  if (parser == nullptr) Fail("cannot make a parser");
  std::string refusedEncoding;
  XML_SetUnknownEncodingHandler(parser, &xml_encodings::ReadOtherEncoding, &refusedEncoding);
  const bool wellFormed =
      XML_Parse(parser, document.data(), static_cast<int>(document.size()), XML_TRUE) == XML_STATUS_OK;
  if (!wellFormed)
    std::fprintf(stderr, "NaaccrXmlFuzz: %s at line %lu\n", XML_ErrorString(XML_GetErrorCode(parser)),
                 static_cast<unsigned long>(XML_GetErrorLineNumber(parser)));
  XML_ParserFree(parser);
  return wellFormed;
}

bool SameCounts(const RunCounts& a, const RunCounts& b) {
  return a.read == b.read && a.written == b.written && a.notConverted == b.notConverted &&
         a.handReview1 == b.handReview1 && a.handReview2 == b.handReview2 && a.siteOutOfRange == b.siteOutOfRange &&
         a.invalidHistology == b.invalidHistology && a.invalidBehavior == b.invalidBehavior;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  NaaccrXmlOptions options;
  options.onlyIfBlank = data.ConsumeBool();
  options.conversionFlag = data.ConsumeIntegralInRange<int>(0, 3) != 0;
  if (data.ConsumeBool()) options.flagsItem = "registryFlags";
  std::vector<std::size_t> sizes(data.ConsumeIntegralInRange<std::size_t>(1, 4));
  for (std::size_t& piece : sizes) piece = data.ConsumeIntegralInRange<std::size_t>(1, 64);
  const std::string document = data.ConsumeRemainingBytesAsString();

  const std::string in = fuzzfiles::Path("in.xml"), out = fuzzfiles::Path("out.xml"),
                    report = fuzzfiles::Path("report.txt");
  fuzzfiles::Put(in, document);
  const Outcome run = Run(in, out, report, options);
  if (fuzzfiles::Get(in) != document) Fail("the input changed");

  const bool gzip = document.size() >= 2 && document[0] == '\x1f' && document[1] == '\x8b';
  if (!gzip) {  // the pieces go to the rewriter as they are: no unpacking
    const Outcome pieces = Pieces(document, sizes, options);
    if (pieces.done != run.done || !SameRefusal(pieces.refusal, run.refusal)) {
      std::fprintf(stderr, "NaaccrXmlFuzz: in one: \"%s\"; in pieces: \"%s\"\n", run.refusal.c_str(),
                   pieces.refusal.c_str());
      Fail("the document in pieces is judged otherwise than in one");
    }
    if (run.done && (pieces.output != run.output || !SameCounts(pieces.counts, run.counts)))
      Fail("the document in pieces gives another output");
  }
  if (!run.done) return 0;
  if (run.counts.read != run.counts.written) Fail("records read and written differ");
  if (!WellFormed(run.output)) Fail("the output is not well-formed");

  NaaccrXmlOptions again = options;
  again.onlyIfBlank = true;
  const Outcome second = Run(out, fuzzfiles::Path("again.xml"), report, again);
  if (!second.done) {
    std::fprintf(stderr, "NaaccrXmlFuzz: %s\n", second.refusal.c_str());
    Fail("the output of a run is refused as input");
  }
  if (second.output != run.output) Fail("converting the output again changed it");
  if (second.counts.read != run.counts.read) Fail("the output holds another number of Tumors");
  return 0;
}
