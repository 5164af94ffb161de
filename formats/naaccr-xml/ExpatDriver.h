// ExpatDriver: runs the expat parser over a document handed over in pieces,
// passes its events on to an XmlEvents, and refuses what must not be read.
//
// Names reach the events as expat gives them with namespaces: the namespace
// and the local name divided by kNamespaceSeparator, or the local name alone.
// Every byte the document holds reaches the events as the byte range of one
// event (Offset, Count), so a caller can copy the document's own bytes.
//
// It raises ICDException naming the line and column (and the events'
// Whereabouts) for: a document that is not well-formed XML; an entity, element
// type or attribute-list declaration (no entity is ever expanded or fetched,
// and no declaration can give an element attributes the document does not
// show); an encoding whose bytes could not be kept (XmlEncodings.h); a piece
// of markup longer than kLongestXmlMarkup (the parser holds an unfinished one
// whole), and a document for which the parser would need more memory than
// kMostXmlParserMemory (ExpatMemory.h). An exception raised by an event stops
// the parser and leaves Parse as it was raised.
#ifndef ICD_FORMATS_NAACCRXML_EXPATDRIVER_H
#define ICD_FORMATS_NAACCRXML_EXPATDRIVER_H

#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/ICDException.h"
#include "formats/naaccr-xml/ExpatMemory.h"

class XmlEvents {
 public:
  virtual ~XmlEvents() = default;
  virtual void OnStart(const char* name, const char** attributes) = 0;
  virtual void OnEnd() = 0;
  virtual void OnText(const char* text, int length) = 0;
  // Any other markup: declarations, comments, processing instructions, CDATA
  // marks, white space outside the root.
  virtual void OnOther() = 0;
  // Names the place being read for a person: " (patient ...)", or empty.
  virtual std::string Whereabouts() const = 0;
};

class ExpatDriver {
 public:
  static constexpr char kNamespaceSeparator = '\t';  // never left in a name: attribute values turn tabs into blanks
  static constexpr char kModule[] = "NaaccrXml";

  explicit ExpatDriver(XmlEvents& events);
  ~ExpatDriver();
  ExpatDriver(const ExpatDriver&) = delete;
  ExpatDriver& operator=(const ExpatDriver&) = delete;

  // Parses the document's next count bytes, which end at offset end of the
  // document; last ends the document.
  void Parse(const char* data, std::size_t count, std::uint64_t end, bool last);

  // The current event (in an event): its offset from the document's first
  // byte, its length in bytes (0 for the end of "<x/>"), line and column (1-based).
  std::uint64_t Offset() const;
  std::uint64_t Count() const { return static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser_)); }
  std::uint64_t Line() const { return XML_GetCurrentLineNumber(parser_); }
  std::uint64_t Column() const { return XML_GetCurrentColumnNumber(parser_) + 1; }

  // "The Input File <what> at line L, column C<whereabouts>." at the current
  // event, or at the given place.
  [[noreturn]] void Refuse(const char* format, ...) const ICD_PRINTF_FORMAT(2, 3);
  [[noreturn]] void RefuseAt(std::uint64_t line, std::uint64_t column, const char* format, ...) const
      ICD_PRINTF_FORMAT(4, 5);

 private:

  [[noreturn]] void RefuseAtList(std::uint64_t line, std::uint64_t column, const char* format, va_list arguments) const;
  [[noreturn]] void RefuseParse() const;
  void RefuseLongMarkup(std::uint64_t length) const;
  void RefuseUnfinishedMarkup() const;

  template <class Call>
  static void Guarded(void* data, Call call);
  static void XMLCALL StartThunk(void* data, const char* name, const char** attributes);
  static void XMLCALL EndThunk(void* data, const char* name);
  static void XMLCALL TextThunk(void* data, const char* text, int length);
  static void XMLCALL OtherThunk(void* data, const char* text, int length);
  static void XMLCALL EntityThunk(void* data, const char* name, int parameter, const char* value, int length,
                                  const char* base, const char* system, const char* publicId, const char* notation);
  static void XMLCALL ElementDeclarationThunk(void* data, const char* name, XML_Content* model);
  static void XMLCALL AttributeListThunk(void* data, const char* element, const char* attribute, const char* type,
                                         const char* value, int required);
  static void XMLCALL SkippedThunk(void* data, const char* name, int parameter);
  static void XMLCALL DeclarationThunk(void* data, const char* version, const char* encoding, int standalone);

  XmlEvents& events_;
  ExpatMemory memory_;
  XML_Parser parser_ = nullptr;
  std::exception_ptr pending_;
  std::uint64_t end_ = 0;  // offset just after the bytes handed to the parser
  std::string encoding_;  // a declared encoding that cannot be read
};

#endif  // ICD_FORMATS_NAACCRXML_EXPATDRIVER_H
