// NaaccrXmlRewriter: streams a NAACCR XML document through the XML parser and
// copies every byte of it to a ByteSink exactly as it was read, except the
// texts of the Tumor items that a TumorHandler asks to change and the items
// it asks to add.
//
// The document is never held whole: bytes outside Tumors go out as soon as
// they are parsed, and each Tumor is kept only from its start tag to its end
// tag (DocumentWindow.h), so memory stays flat whatever the size of the file.
// For each Tumor the rewriter collects the items named in its watch lists
// (the Tumor's own, and its Patient's; NaaccrStructure.h) and hands them to
// the handler at the Tumor's end tag; the Tumor is then written with its
// changes (TumorSplicer.h, ItemInsertion.h).
//
// It refuses, with ICDException naming the line and column (and the Patient
// and Tumor when known): what the parser refuses (ExpatDriver.h: a document
// that is not well-formed, declarations, markup or parser memory beyond their
// limits), what does not have the shape of NAACCR XML (NaaccrStructure.h),
// encodings whose bytes could not be kept (XmlEncodings.h), and a Tumor
// longer than kLongestTumor (platform/InputLimits.h).
#ifndef ICD_FORMATS_NAACCRXML_NAACCRXMLREWRITER_H
#define ICD_FORMATS_NAACCRXML_NAACCRXMLREWRITER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/common/ByteSink.h"
#include "formats/naaccr-xml/TumorRecord.h"

class NaaccrXmlRewriter {
 public:
  NaaccrXmlRewriter(ByteSink& output, const std::vector<std::string>& tumorItems,
                    const std::vector<std::string>& patientItems, TumorHandler& handler);
  ~NaaccrXmlRewriter();
  NaaccrXmlRewriter(const NaaccrXmlRewriter&) = delete;
  NaaccrXmlRewriter& operator=(const NaaccrXmlRewriter&) = delete;

  // Room for at least count more bytes of the document; fill some of it and
  // hand them over with Parse. Valid until the next call.
  char* Space(std::size_t count);
  // Parses the next count bytes placed at Space(); raises on a refusal.
  void Parse(std::size_t count);
  // Ends the document; raises when it is incomplete.
  void Finish();

  std::int64_t Tumors() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

#endif  // ICD_FORMATS_NAACCRXML_NAACCRXMLREWRITER_H
