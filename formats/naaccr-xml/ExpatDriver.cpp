/*
 * Feeds a document piece by piece to expat and turns expat's C callbacks into calls on an
 * XmlEvents. Parse hands over the bytes; expat calls the static thunks, which find the driver
 * through the user data and run their work inside Guarded. An exception raised there waits in
 * pending_ until XML_Parse has returned, and Parse then rethrows it. The thunks and Parse both
 * measure markup against one limit, using Offset and Count, which depend on end_. Calls that make,
 * run or free the parser sit inside a ChargedTo, so that its blocks are counted in memory_.
 */
#include "formats/naaccr-xml/ExpatDriver.h"

#include <cstdio>
#include <new>

#include "formats/naaccr-xml/XmlEncodings.h"
#include "platform/InputLimits.h"

namespace {

std::string Quoted(const char* text) { return "\"" + std::string(text) + "\""; }

}  // namespace

ExpatDriver::ExpatDriver(XmlEvents& events) : events_(events) {
  const ExpatMemory::ChargedTo charging(memory_);
  parser_ = XML_ParserCreate_MM(nullptr, &kCountedExpatMemory, &kNamespaceSeparator);
  // The destructor does not run when a constructor throws, but there is no parser to free at this
  // point.
  if (parser_ == nullptr) throw std::bad_alloc();
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(parser_, &StartThunk, &EndThunk);
  XML_SetCharacterDataHandler(parser_, &TextThunk);
  // The Expand form leaves expat's treatment of internal entity references alone;
  // XML_SetDefaultHandler would send them to the default handler instead.
  XML_SetDefaultHandlerExpand(parser_, &OtherThunk);
  XML_SetEntityDeclHandler(parser_, &EntityThunk);
  XML_SetElementDeclHandler(parser_, &ElementDeclarationThunk);
  XML_SetAttlistDeclHandler(parser_, &AttributeListThunk);
  XML_SetSkippedEntityHandler(parser_, &SkippedThunk);
  XML_SetXmlDeclHandler(parser_, &DeclarationThunk);
  XML_SetUnknownEncodingHandler(parser_, &xml_encodings::ReadOtherEncoding, &encoding_);
  // External subsets and parameter entities are never read, so expat may meet a reference whose
  // declaration it has not seen; SkippedThunk deals with that.
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

ExpatDriver::~ExpatDriver() {
  const ExpatMemory::ChargedTo charging(memory_);
  // The parser is freed in the destructor's body, while memory_ still exists: each block's head
  // points at memory_, and freeing the block lowers the count there.
  XML_ParserFree(parser_);
}

void ExpatDriver::Parse(const char* data, std::size_t count, std::uint64_t end, bool last) {
  // Set before XML_Parse, because the handlers it calls may ask for Offset, which works from end_.
  end_ = end;
  XML_Status status;
  {
    const ExpatMemory::ChargedTo charging(memory_);
    // XML_Parse takes an int, so one piece must not be longer than an int can hold.
    status = XML_Parse(parser_, data, static_cast<int>(count), last ? XML_TRUE : XML_FALSE);
  }
  // Tested before the status: a parser stopped by Guarded also returns an error, and RefuseParse
  // would then report the stop instead of its cause.
  if (pending_) std::rethrow_exception(pending_);
  if (status != XML_STATUS_OK) RefuseParse();
  // After the last piece there is nothing to wait for, as expat itself reports an unclosed token
  // as an error.
  if (!last) RefuseUnfinishedMarkup();
}

// The parser's own index may be narrower than 64 bits; the event always lies
// less than 4 GB before end_, which settles the upper bits.
std::uint64_t ExpatDriver::Offset() const {
  const XML_Index index = XML_GetCurrentByteIndex(parser_);
  // XML_Index is a long unless expat is built for large sizes, so it has 32 bits on 64-bit
  // Windows.
  if constexpr (sizeof(XML_Index) >= sizeof(std::uint64_t)) {
    return static_cast<std::uint64_t>(index);
  } else {
    const std::uint64_t low = static_cast<std::uint32_t>(index);
    std::uint64_t offset = (end_ & ~std::uint64_t{0xffffffff}) | low;
    // With end_ at 0x100000010 and an event at 0xFFFFFFF0, the joined value is 0x1FFFFFFF0, past
    // end_; taking off 4 GB gives 0xFFFFFFF0 again.
    if (offset > end_) offset -= std::uint64_t{1} << 32;
    return offset;
  }
}

// ---- refusals ----------------------------------------------------------------------

void ExpatDriver::Refuse(const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  RefuseAtList(Line(), Column(), format, arguments);
}

void ExpatDriver::RefuseAt(std::uint64_t line, std::uint64_t column, const char* format, ...) const {
  va_list arguments;
  va_start(arguments, format);
  RefuseAtList(line, column, format, arguments);
}

void ExpatDriver::RefuseAtList(std::uint64_t line, std::uint64_t column, const char* format,
                               va_list arguments) const {
  char what[512];
  // A longer text is cut to 511 characters, which bounds what a long name from the document can
  // add to the message.
  std::vsnprintf(what, sizeof what, format, arguments);
  va_end(arguments);
  ThrowICDException("The Input File %s at line %llu, column %llu%s.", kModule, what,
                    static_cast<unsigned long long>(line), static_cast<unsigned long long>(column),
                    events_.Whereabouts().c_str());
}

void ExpatDriver::RefuseParse() const {
  const XML_Error code = XML_GetErrorCode(parser_);
  const auto line = static_cast<unsigned long long>(XML_GetErrorLineNumber(parser_));
  // Expat counts columns from 0, the messages from 1.
  const auto column = static_cast<unsigned long long>(XML_GetErrorColumnNumber(parser_) + 1);
  // Expat reports the same code when the limit is met and when the system has no memory left;
  // Refused() tells them apart, and the second case becomes bad_alloc.
  if (code == XML_ERROR_NO_MEMORY && memory_.Refused())
    RefuseAt(line, column,
             "needs more than the %zu MB of memory this program gives the XML parser (which keeps every element, "
             "attribute and namespace prefix name the document uses)",
             limits::kMostXmlParserMemory >> 20);
  if (code == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
  // Only ReadOtherEncoding can have filled encoding_ here: when DeclarationThunk fills it, it also
  // throws, and Parse rethrows that before coming to this function.
  if (code == XML_ERROR_UNKNOWN_ENCODING && !encoding_.empty())
    ThrowICDException("The Input File is written in the encoding %s (line %llu, column %llu), which this program "
                      "cannot keep byte for byte; it reads %s.",
                      kModule, Quoted(encoding_.c_str()).c_str(), line, column, xml_encodings::kReadEncodings);
  if (code == XML_ERROR_UNKNOWN_ENCODING || code == XML_ERROR_INCORRECT_ENCODING)
    ThrowICDException("The Input File declares an encoding that its bytes do not follow, or one this program "
                      "cannot keep byte for byte (line %llu, column %llu); it reads %s.",
                      kModule, line, column, xml_encodings::kReadEncodings);
  ThrowICDException("The Input File is not well-formed XML: %s at line %llu, column %llu%s.", kModule,
                    XML_ErrorString(code), line, column, events_.Whereabouts().c_str());
}

// A piece of markup is refused when it is seen whole and is too long, or as
// soon as its unfinished part is: the verdict does not depend on how the
// document is cut into pieces.
void ExpatDriver::RefuseLongMarkup(std::uint64_t length) const {
  if (length <= limits::kLongestXmlMarkup) return;
  Refuse("holds a piece of markup (a tag, comment, processing instruction, declaration or reference) longer than %zu MB, "
         "the longest this program reads",
         limits::kLongestXmlMarkup >> 20);
}

// The parser holds an unfinished token whole, waiting for its end: the bytes
// after the current position are that token.
void ExpatDriver::RefuseUnfinishedMarkup() const { RefuseLongMarkup(end_ - Offset()); }

// ---- expat's calls ---------------------------------------------------------------------

template <class Call>
void ExpatDriver::Guarded(void* data, Call call) {
  auto* self = static_cast<ExpatDriver*>(data);
  // Expat may still make a few calls after XML_StopParser, such as the end of an empty element;
  // they are dropped, so the first exception is the one kept.
  if (self->pending_) return;
  try {
    call(self);
  } catch (...) {
    self->pending_ = std::current_exception();
    XML_StopParser(self->parser_, XML_FALSE);
  }
}

void XMLCALL ExpatDriver::StartThunk(void* data, const char* name, const char** attributes) {
  Guarded(data, [&](ExpatDriver* self) {
    // Checked first, so that the events never see a tag that is too long.
    self->RefuseLongMarkup(self->Count());
    self->events_.OnStart(name, attributes);
  });
}

void XMLCALL ExpatDriver::EndThunk(void* data, const char*) {
  Guarded(data, [&](ExpatDriver* self) {
    self->RefuseLongMarkup(self->Count());
    self->events_.OnEnd();
  });
}

// For "&amp;" Count is 5 and length is 1, so the reference is measured; for plain ASCII text the
// two are equal and it is not.
void XMLCALL ExpatDriver::TextThunk(void* data, const char* text, int length) {
  Guarded(data, [&](ExpatDriver* self) {
    // Text streams through in pieces of any length; a character or entity
    // reference is one token, held whole, that arrives as the few bytes of
    // the character it stands for.
    if (self->Count() > static_cast<std::uint64_t>(length)) self->RefuseLongMarkup(self->Count());
    self->events_.OnText(text, length);
  });
}

void XMLCALL ExpatDriver::OtherThunk(void* data, const char* text, int length) {
  Guarded(data, [&](ExpatDriver* self) {
    if (length > 0 && text[0] == '<') self->RefuseLongMarkup(self->Count());  // not white space outside the root
    self->events_.OnOther();
  });
}

void XMLCALL ExpatDriver::EntityThunk(void* data, const char* name, int, const char*, int, const char*, const char*,
                                      const char*, const char*) {
  // Refusing at the declaration stops the parser before a reference could use the entity.
  // Parameter entities come through the same handler and are refused alike.
  Guarded(data, [&](ExpatDriver* self) {
    self->Refuse("declares the entity %s; entities are refused so that no text is expanded or fetched",
                 Quoted(name).c_str());
  });
}

void XMLCALL ExpatDriver::ElementDeclarationThunk(void* data, const char* name, XML_Content* model) {
  // Expat leaves the model for the handler to free. This is done outside Guarded, which may return
  // at once, and before the refusal, which throws.
  XML_FreeContentModel(static_cast<ExpatDriver*>(data)->parser_, model);
  Guarded(data, [&](ExpatDriver* self) {
    self->Refuse("declares the element type %s; document type declarations are refused", Quoted(name).c_str());
  });
}

void XMLCALL ExpatDriver::AttributeListThunk(void* data, const char* element, const char*, const char*, const char*,
                                             int) {
  Guarded(data, [&](ExpatDriver* self) {
    self->Refuse("declares attributes of the element %s; document type declarations are refused, so that no "
                 "element has attributes its tag does not show",
                 Quoted(element).c_str());
  });
}

void XMLCALL ExpatDriver::SkippedThunk(void* data, const char* name, int) {
  Guarded(data, [&](ExpatDriver* self) {
    self->Refuse("refers to the entity %s, which is not declared in the document", Quoted(name).c_str());
  });
}

// Expat consults ReadOtherEncoding only for encodings it does not know itself; this handler also
// sees the declared names that expat decodes on its own.
void XMLCALL ExpatDriver::DeclarationThunk(void* data, const char*, const char* encoding, int) {
  Guarded(data, [&](ExpatDriver* self) {
    self->RefuseLongMarkup(self->Count());
    // The encoding is null when the XML declaration names none.
    if (encoding == nullptr || xml_encodings::IsKept(encoding)) return;
    self->encoding_ = encoding;
    ThrowICDException("The Input File is written in the encoding %s (line %llu), which this program cannot keep "
                      "byte for byte; it reads %s.",
                      kModule, Quoted(encoding).c_str(), static_cast<unsigned long long>(self->Line()),
                      xml_encodings::kReadEncodings);
  });
}
