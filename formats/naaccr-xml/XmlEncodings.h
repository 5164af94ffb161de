// XmlEncodings: the encodings a NAACCR XML document may be read in, which are
// those whose bytes can be kept as they are: every character the program
// writes (digits, letters, blanks, markup) is one ASCII byte in them, so what
// it adds and what it keeps share the document's encoding and nothing is ever
// re-encoded.
//
// They are UTF-8, US-ASCII (also named ASCII), ISO-8859-1 (ISO_8859-1,
// LATIN1) and windows-1252 (Cp1252, cp1252), names compared without regard to
// letter case. The XML parser knows the first three by itself; the others it
// reads through the table given by ReadOtherEncoding. In windows-1252 the five
// bytes that stand for no character are read as the control characters of
// the same number, so that, as in ISO-8859-1, every byte is read and kept.
// UTF-16 and UTF-32 documents are refused before the parser sees them.
#ifndef ICD_FORMATS_NAACCRXML_XMLENCODINGS_H
#define ICD_FORMATS_NAACCRXML_XMLENCODINGS_H

#include <expat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace xml_encodings {

// The encodings read, for messages: "UTF-8, US-ASCII, ISO-8859-1 and windows-1252".
extern const char kReadEncodings[];

// The most bytes of a document's start that may be needed to tell UTF-16 or UTF-32.
inline constexpr std::size_t kWideStartBytes = 4;

// True when a document declaring this encoding can be read and kept.
bool IsKept(std::string_view name);

// Raises ICDException when the document's first bytes (at least
// kWideStartBytes of them, or all there are) are UTF-16 or UTF-32.
void RefuseWideStart(std::string_view start, const char* module);

// The parser's handler for an encoding it does not know itself: fills info
// for a kept one, else stores the name in *static_cast<std::string*>(data)
// (for the message) and refuses it.
int XMLCALL ReadOtherEncoding(void* data, const XML_Char* name, XML_Encoding* info);

}  // namespace xml_encodings

#endif  // ICD_FORMATS_NAACCRXML_XMLENCODINGS_H
