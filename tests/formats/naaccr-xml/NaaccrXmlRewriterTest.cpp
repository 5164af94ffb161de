#include "formats/naaccr-xml/NaaccrXmlRewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "../../support/TempFolder.h"
#include "NaaccrXmlFixtures.h"
#include "engine/ICDException.h"
#include "formats/naaccr-xml/TumorConverter.h"

namespace {

struct Outcome {
  std::string output, error;
};

// Hands document to a rewriter with the run's Tumor converter, in pieces of
// `piece` bytes, as a run reading a slow pipe might receive it.
Outcome RewriteInPieces(const TempFolder& folder, const std::string& document, std::size_t piece) {
  const std::string path = folder / "out.xml";
  PutFile(path, "");
  ByteSink sink;
  EXPECT_TRUE(sink.Open(path.c_str(), false));
  TumorConverter converter({});
  RecordRun core(false);
  converter.SetCore(core);
  Outcome outcome;
  try {
    NaaccrXmlRewriter rewriter(sink, converter.TumorItems(), converter.PatientItems(), converter);
    for (std::size_t at = 0; at < document.size(); at += piece) {
      const std::size_t count = std::min(piece, document.size() - at);
      std::memcpy(rewriter.Space(count), document.data() + at, count);
      rewriter.Parse(count);
    }
    rewriter.Finish();
  } catch (const ICDException& error) {
    outcome.error = error.GetMessage();
  }
  sink.Finish();
  outcome.output = GetFile(path);
  return outcome;
}

// The first bytes tell a wide encoding even when they come one at a time: a
// UTF-16 document whose first piece was shorter than its telling start used
// to reach the parser unchecked.
TEST(NaaccrXmlRewriter, JudgesADocumentTheSameWhateverItsPieces) {
  TempFolder folder;
  const std::string document = OneTumor(Line("primarySite", "C509") + Line("histologyIcdO2", "8500") +
                                        Line("behaviorIcdO2", "3"));
  const std::string wide[] = {std::string("\xff\xfe<\0N\0a\0", 8), std::string("\xfe\xff\0<\0N\0a", 8),
                              std::string("<\0N\0a\0", 6), std::string("\0\0\0<\0\0\0N", 8)};
  const Outcome whole = RewriteInPieces(folder, document, document.size());
  ASSERT_EQ(whole.error, "");
  for (std::size_t piece : {1, 2, 3, 5, 64}) {
    SCOPED_TRACE(piece);
    const Outcome cut = RewriteInPieces(folder, document, piece);
    EXPECT_EQ(cut.error, "");
    EXPECT_EQ(cut.output, whole.output);
    for (const std::string& start : wide)
      EXPECT_NE(RewriteInPieces(folder, start, piece).error.find("written in UTF-16 or UTF-32"), std::string::npos);
  }
  EXPECT_NE(RewriteInPieces(folder, "<Na", 1).error.find("not well-formed"), std::string::npos);  // short, not wide
}

}  // namespace
