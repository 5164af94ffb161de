/*
 * Judges a regular file by its first block, parsing no further than the first start tag.
 * LookAtNaaccrXml reads the block, requires it to begin as XML and hands it to expat; OnStart
 * notes the element in FirstElement and stops the parser. When the answer is no, WhyNotNaaccrData
 * words the reason from that same FirstElement, whose parser must still be alive.
 */
#include "formats/naaccr-xml/NaaccrXmlDetect.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "formats/common/ByteSource.h"
#include "formats/naaccr-xml/XmlEncodings.h"

namespace {

constexpr std::size_t kLookAhead = 1 << 16;

struct FirstElement {
  XML_Parser parser = nullptr;
  bool seen = false;
  bool isNaaccrData = false;
  std::string name;  // its local name
};

void XMLCALL OnStart(void* data, const char* name, const char**) {
  auto* first = static_cast<FirstElement*>(data);
  // The parser hands over the namespace, a tab and the local name. A name without a namespace
  // holds no tab and is taken whole.
  const char* local = std::strrchr(name, '\t');
  local = local != nullptr ? local + 1 : name;
  first->seen = true;
  first->name = local;
  first->isNaaccrData = std::strcmp(local, "NaaccrData") == 0;
  // Stopping makes XML_Parse return an error even for a good document, so the answer rests on seen
  // and isNaaccrData, not on the parse status.
  XML_StopParser(first->parser, XML_FALSE);
}

// Whether the text starts as XML does: "<" after an optional UTF-8
// byte-order mark and blanks.
bool StartsAsXml(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

// What the start of an XML file showed that is not a NAACCR XML document.
std::string WhyNotNaaccrData(const FirstElement& first, const std::string& refusedEncoding, bool parsed,
                             const ByteSource& source) {
  // This test comes first because a parser stopped by OnStart also counts as not parsed.
  if (first.seen) return "it is XML whose first element is " + first.name + ", not NaaccrData";
  if (!refusedEncoding.empty())
    return "it is XML in the encoding " + refusedEncoding +
           ", which is not read (UTF-8, US-ASCII, ISO-8859-1 and windows-1252 are)";
  // Expat counts lines from 1 but columns from 0, hence the 1 added to the column.
  if (!parsed)
    return std::string("it is XML that is not well-formed: ") + XML_ErrorString(XML_GetErrorCode(first.parser)) +
           " at line " + std::to_string(XML_GetCurrentLineNumber(first.parser)) + ", column " +
           std::to_string(XML_GetCurrentColumnNumber(first.parser) + 1);
  if (source.Failed()) return "it is XML that could not be read: " + source.Error();
  return "it is XML without an element in its first " + std::to_string(kLookAhead / 1024) + " KB";
}

}  // namespace

NaaccrXmlLook LookAtNaaccrXml(const char* path) {
  NaaccrXmlLook look;
  // A pipe or device is not opened: what this would read, the run would miss.
  if (!IdentityOfPath(path).regular) return look;
  ByteSource source;
  if (!source.Open(path)) return look;
  std::unique_ptr<char[]> head(new char[kLookAhead]);
  const std::size_t count = source.Read(head.get(), kLookAhead);
  // Gzip data that fails only after some bytes came out is still judged by those bytes.
  if (source.Compressed() && source.Failed() && count == 0) {
    look.damagedGzip = true;
    look.whyNot = source.Error();
    return look;
  }
  if (!StartsAsXml(std::string_view(head.get(), count))) return look;
  FirstElement first;
  first.parser = XML_ParserCreateNS(nullptr, '\t');
  if (first.parser == nullptr) return look;
  XML_SetUserData(first.parser, &first);
  XML_SetStartElementHandler(first.parser, &OnStart);
  std::string refusedEncoding;
  XML_SetUnknownEncodingHandler(first.parser, &xml_encodings::ReadOtherEncoding, &refusedEncoding);
  // The block is not marked as the last piece, so a document cut off at its end is no error.
  const bool parsed = XML_Parse(first.parser, head.get(), static_cast<int>(count), XML_FALSE) != XML_STATUS_ERROR;
  look.isNaaccrXml = first.seen && first.isNaaccrData;
  // This must run before the parser is freed, since the reason may need its error code and
  // position.
  if (!look.isNaaccrXml) look.whyNot = WhyNotNaaccrData(first, refusedEncoding, parsed, source);
  XML_ParserFree(first.parser);
  return look;
}

bool LooksLikeNaaccrXml(const char* path) { return LookAtNaaccrXml(path).isNaaccrXml; }
