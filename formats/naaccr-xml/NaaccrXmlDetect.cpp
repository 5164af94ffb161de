#include "formats/naaccr-xml/NaaccrXmlDetect.h"

#include <expat.h>

#include <cstring>
#include <memory>
#include <string>

#include "formats/common/ByteSource.h"
#include "formats/naaccr-xml/XmlEncodings.h"

namespace {

constexpr std::size_t kLookAhead = 1 << 16;

struct FirstElement {
  XML_Parser parser;
  bool seen = false;
  bool isNaaccrData = false;
};

void XMLCALL OnStart(void* data, const char* name, const char**) {
  auto* first = static_cast<FirstElement*>(data);
  const char* local = std::strrchr(name, '\t');
  local = local != nullptr ? local + 1 : name;
  first->seen = true;
  first->isNaaccrData = std::strcmp(local, "NaaccrData") == 0;
  XML_StopParser(first->parser, XML_FALSE);
}

}  // namespace

bool LooksLikeNaaccrXml(const char* path) {
  // A pipe or device is not opened: what this would read, the run would miss.
  if (!IdentityOfPath(path).regular) return false;
  ByteSource source;
  if (!source.Open(path)) return false;
  std::unique_ptr<char[]> head(new char[kLookAhead]);
  const std::size_t count = source.Read(head.get(), kLookAhead);
  if (count == 0) return false;
  FirstElement first{XML_ParserCreateNS(nullptr, '\t')};
  if (first.parser == nullptr) return false;
  XML_SetUserData(first.parser, &first);
  XML_SetStartElementHandler(first.parser, &OnStart);
  std::string refusedEncoding;
  XML_SetUnknownEncodingHandler(first.parser, &xml_encodings::ReadOtherEncoding, &refusedEncoding);
  XML_Parse(first.parser, head.get(), static_cast<int>(count), XML_FALSE);
  XML_ParserFree(first.parser);
  return first.seen && first.isNaaccrData;
}
