#include "formats/naaccr-xml/NaaccrXmlRewriter.h"

#include <expat.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "batch/ICDException.h"
#include "platform/text/IoBlockSize.h"

namespace {

constexpr char kModule[] = "NaaccrXml";
constexpr char kNamespaceSeparator = '\t';  // never left in a name: attribute normalisation turns tabs into blanks
constexpr char kNaaccrNamespace[] = "http://naaccr.org/naaccrxml";
constexpr std::size_t kEagerFlush = 1 << 16;  // text outside Tumors is passed on once this much waits
constexpr std::size_t kIndentLookBack = 256;

struct Name {
  std::string_view space;  // namespace URI, empty when none
  std::string_view local;
};

Name SplitName(const char* name) {
  const std::string_view whole(name);
  const std::size_t separator = whole.rfind(kNamespaceSeparator);
  if (separator == std::string_view::npos) return {{}, whole};
  return {whole.substr(0, separator), whole.substr(separator + 1)};
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// The encodings whose bytes are ASCII for every character this program
// writes, so that what it adds and what it keeps share one encoding.
bool IsKeptEncoding(std::string_view name) {
  for (const char* kept : {"UTF-8", "US-ASCII", "ASCII", "ISO-8859-1", "ISO_8859-1", "LATIN1"})
    if (SameLetters(name, kept)) return true;
  return false;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::string TumorRecord::Whereabouts() const {
  std::string where = "patient ";
  if (!patientItems.empty() && patientItems[0].present) {
    where += Quoted(patientItems[0].Text());
  } else {
    where += "number " + std::to_string(patientNumber) + " in the file";
  }
  if (tumorNumber == 0) return where;
  where += ", tumor ";
  if (!items.empty() && items[0].present) {
    where += Quoted(items[0].Text());
  } else {
    where += "number " + std::to_string(tumorNumber) + " of the patient";
  }
  return where;
}

class NaaccrXmlRewriter::Impl {
 public:
  Impl(ByteSink& output, const std::vector<std::string>& tumorItems, const std::vector<std::string>& patientItems,
       TumorHandler& handler)
      : out_(output), handler_(handler), tumorIds_(tumorItems), patientIds_(patientItems) {
    record_.items.resize(tumorIds_.size());
    record_.patientItems.resize(patientIds_.size());
    parser_ = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (parser_ == nullptr) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &Impl::StartThunk, &Impl::EndThunk);
    XML_SetCharacterDataHandler(parser_, &Impl::TextThunk);
    XML_SetDefaultHandlerExpand(parser_, &Impl::OtherThunk);
    XML_SetEntityDeclHandler(parser_, &Impl::EntityThunk);
    XML_SetSkippedEntityHandler(parser_, &Impl::SkippedThunk);
    XML_SetXmlDeclHandler(parser_, &Impl::DeclarationThunk);
    XML_SetUnknownEncodingHandler(parser_, &Impl::UnknownEncodingThunk, this);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  }
  ~Impl() { XML_ParserFree(parser_); }

  char* Space(std::size_t count) {
    if (capacity_ - filled_ < count) Grow(filled_ + count);
    return window_.get() + filled_;
  }

  void Parse(std::size_t count, bool last) {
    const char* data = window_.get() + filled_;
    filled_ += count;
    if (!checkedStart_) {
      // The encoding is told from the document's first bytes, however few of
      // them each piece brings: they wait in the window until there are enough.
      if (filled_ < kWideStartBytes && !last) return;
      CheckStart(window_.get(), filled_);
      data = window_.get();
      count = filled_;
    }
    const XML_Status status = XML_Parse(parser_, data, static_cast<int>(count), last ? XML_TRUE : XML_FALSE);
    if (pending_) std::rethrow_exception(pending_);
    if (status != XML_STATUS_OK) RefuseParse();
    if (inTumor_ && WindowEnd() - tumorStart_ > kMaxTumorBytes)
      Refuse("holds a Tumor longer than %zu MB, which this program does not take", kMaxTumorBytes >> 20);
    if (last) {
      FlushTo(WindowEnd());
    } else {
      DropEmitted();
    }
  }

  std::int64_t Tumors() const { return tumors_; }

 private:
  // ---- the window: the document's bytes not yet passed on --------------------

  std::uint64_t WindowEnd() const { return windowStart_ + filled_; }
  const char* At(std::uint64_t offset) const { return window_.get() + (offset - windowStart_); }

  void Grow(std::size_t needed) {
    std::size_t capacity = std::max<std::size_t>(capacity_ * 2, IoBlockSize(1 << 19));
    while (capacity < needed) capacity *= 2;
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (filled_ > 0) std::memcpy(larger.get(), window_.get(), filled_);
    window_ = std::move(larger);
    capacity_ = capacity;
  }

  // Forgets the bytes already passed on, keeping a few for the indentation
  // before the next element.
  void DropEmitted() {
    const std::uint64_t keepFrom = emitted_ > windowStart_ + kIndentLookBack ? emitted_ - kIndentLookBack : windowStart_;
    const std::size_t dropped = static_cast<std::size_t>(keepFrom - windowStart_);
    if (dropped == 0) return;
    std::memmove(window_.get(), window_.get() + dropped, filled_ - dropped);
    filled_ -= dropped;
    windowStart_ = keepFrom;
  }

  void Write(std::uint64_t from, std::uint64_t to) {
    if (to > from) out_.Write(At(from), static_cast<std::size_t>(to - from));
  }

  void FlushTo(std::uint64_t offset) {
    if (offset <= emitted_) return;
    Write(emitted_, offset);
    emitted_ = offset;
  }

  void FlushOutsideTumors(std::uint64_t offset) {
    if (!inTumor_) FlushTo(offset);
  }

  // The blanks (spaces, tabs, line ends) just before offset, not before floor.
  std::string_view BlanksBefore(std::uint64_t offset, std::uint64_t floor) const {
    floor = std::max({floor, windowStart_, offset > kIndentLookBack ? offset - kIndentLookBack : 0});
    std::uint64_t begin = offset;
    while (begin > floor && IsBlank(*At(begin - 1))) --begin;
    return {At(begin), static_cast<std::size_t>(offset - begin)};
  }

  // The element name as written in the tag at offset (with its prefix).
  std::string_view TagName(std::uint64_t tagStart) const {
    const char* name = At(tagStart) + 1;
    const char* end = name;
    while (!IsBlank(*end) && *end != '/' && *end != '>') ++end;
    return {name, static_cast<std::size_t>(end - name)};
  }

  // ---- positions ---------------------------------------------------------------

  // Offset of the current event from the first byte of the document. The
  // parser's own index may be narrower than 64 bits; the event always lies in
  // the window, which settles the upper bits.
  std::uint64_t Offset() const {
    const XML_Index index = XML_GetCurrentByteIndex(parser_);
    if constexpr (sizeof(XML_Index) >= sizeof(std::uint64_t)) {
      return static_cast<std::uint64_t>(index);
    } else {
      const std::uint64_t low = static_cast<std::uint32_t>(index);
      std::uint64_t offset = (WindowEnd() & ~std::uint64_t{0xffffffff}) | low;
      if (offset > WindowEnd()) offset -= std::uint64_t{1} << 32;
      return offset;
    }
  }
  std::uint64_t Count() const { return static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser_)); }
  std::uint64_t Line() const { return XML_GetCurrentLineNumber(parser_); }
  std::uint64_t Column() const { return XML_GetCurrentColumnNumber(parser_) + 1; }

  // ---- refusals ----------------------------------------------------------------

  std::string Whereabouts() const {
    if (inTumor_ || inPatient_) return " (" + record_.Whereabouts() + ")";
    return "";
  }

  [[noreturn]] void Refuse(const char* format, ...) ICD_PRINTF_FORMAT(2, 3) {
    char what[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    ThrowICDException("The Input File %s at line %llu, column %llu%s.", kModule, what,
                      static_cast<unsigned long long>(Line()), static_cast<unsigned long long>(Column()),
                      Whereabouts().c_str());
  }

  [[noreturn]] void RefuseParse() {
    const XML_Error code = XML_GetErrorCode(parser_);
    const auto line = static_cast<unsigned long long>(XML_GetErrorLineNumber(parser_));
    const auto column = static_cast<unsigned long long>(XML_GetErrorColumnNumber(parser_) + 1);
    if (code == XML_ERROR_UNKNOWN_ENCODING && !encoding_.empty())
      ThrowICDException("The Input File is written in the encoding %s (line %llu, column %llu), which this program "
                        "cannot keep byte for byte; it reads UTF-8, US-ASCII and ISO-8859-1.",
                        kModule, Quoted(encoding_).c_str(), line, column);
    if (code == XML_ERROR_UNKNOWN_ENCODING || code == XML_ERROR_INCORRECT_ENCODING)
      ThrowICDException("The Input File declares an encoding that its bytes do not follow, or one this program "
                        "cannot keep byte for byte (line %llu, column %llu); it reads UTF-8, US-ASCII and ISO-8859-1.",
                        kModule, line, column);
    ThrowICDException("The Input File is not well-formed XML: %s at line %llu, column %llu%s.", kModule,
                      XML_ErrorString(code), line, column, Whereabouts().c_str());
  }

  // UTF-16 and UTF-32 texts are refused before the parser sees them: what this
  // program writes would not be in their encoding.
  void CheckStart(const char* data, std::size_t count) {
    checkedStart_ = true;
    static constexpr std::string_view kWideStarts[] = {
        {"\xfe\xff", 2}, {"\xff\xfe", 2}, {"\0<", 2}, {"<\0", 2}, {"\0\0\0<", kWideStartBytes}};
    const std::string_view start(data, count);
    if (std::any_of(std::begin(kWideStarts), std::end(kWideStarts),
                    [&](std::string_view wide) { return start.substr(0, wide.size()) == wide; }))
      ThrowICDException("The Input File is written in UTF-16 or UTF-32, which this program cannot keep byte for "
                        "byte; it reads UTF-8, US-ASCII and ISO-8859-1.",
                        kModule);
  }

  // ---- elements ----------------------------------------------------------------

  // The local part of a name in the namespace of NaaccrData, or null for a
  // name in another namespace (without measuring the whole name first).
  const char* LocalNameInDocumentSpace(const char* qualified) const {
    if (space_.empty()) return std::strchr(qualified, kNamespaceSeparator) == nullptr ? qualified : nullptr;
    if (std::strncmp(qualified, space_.data(), space_.size()) != 0 || qualified[space_.size()] != kNamespaceSeparator)
      return nullptr;
    return qualified + space_.size() + 1;
  }

  void OnStart(const char* qualified, const char** attributes) {
    const std::uint64_t start = Offset();
    const std::uint64_t tagEnd = start + Count();
    ++depth_;
    if (ignoreDepth_ != 0) return;
    if (depth_ == 1) {
      StartRoot(SplitName(qualified));
      FlushOutsideTumors(tagEnd);
      return;
    }
    const char* local = LocalNameInDocumentSpace(qualified);
    if (itemDepth_ != 0) {
      if (collecting_ != nullptr) Refuse("holds an element inside the item %s; items hold text only", CollectingId());
      ignoreDepth_ = depth_;
    } else if (local == nullptr) {
      ignoreDepth_ = depth_;  // an extension element: kept as it is, never looked into
    } else if (std::strcmp(local, "Item") == 0) {
      StartItem(attributes, start, tagEnd);
    } else if (std::strcmp(local, "Patient") == 0) {
      if (depth_ != 2) Refuse("holds a Patient that is not a child of NaaccrData");
      StartPatient(start);
    } else if (std::strcmp(local, "Tumor") == 0) {
      if (depth_ != 3 || !inPatient_) Refuse("holds a Tumor that is not a child of a Patient");
      StartTumor(start, tagEnd);
      return;
    } else {
      ignoreDepth_ = depth_;
    }
    FlushOutsideTumors(tagEnd);
  }

  void OnEnd() {
    const std::uint64_t at = Offset();
    const std::uint64_t count = Count();  // 0 for the end of a tag written "<.../>"
    if (ignoreDepth_ != 0) {
      if (depth_ == ignoreDepth_) ignoreDepth_ = 0;
    } else if (itemDepth_ == depth_) {
      EndItem(at, count);
    } else if (inTumor_ && depth_ == 3) {
      EndTumor(at + count, count == 0);
    } else if (inPatient_ && depth_ == 2) {
      inPatient_ = false;
    }
    --depth_;
    FlushOutsideTumors(at + count);
  }

  void StartRoot(const Name& name) {
    if (name.local != "NaaccrData" || (!name.space.empty() && name.space != kNaaccrNamespace))
      Refuse("is not a NAACCR XML document: its root element is %s, not NaaccrData in the NAACCR namespace",
             Quoted(name.local).c_str());
    space_ = name.space;  // copied: the parser's names live only as long as the call
  }

  void StartPatient(std::uint64_t start) {
    inPatient_ = true;
    ++record_.patientNumber;
    record_.tumorNumber = 0;
    for (WatchedItem& item : record_.patientItems) item = WatchedItem{};
    patientIndent_ = BlanksBefore(start, 0);
  }

  void StartTumor(std::uint64_t start, std::uint64_t tagEnd) {
    FlushTo(start);
    inTumor_ = true;
    tumorStart_ = start;
    tumorTagEnd_ = tagEnd;
    lastItemStart_ = lastItemEnd_ = 0;
    ++record_.tumorNumber;
    record_.line = Line();
    record_.column = Column();
    for (WatchedItem& item : record_.items) item = WatchedItem{};
    tumorIndent_ = BlanksBefore(start, 0);
  }

  void StartItem(const char** attributes, std::uint64_t start, std::uint64_t tagEnd) {
    itemDepth_ = depth_;
    collecting_ = nullptr;
    if (inTumor_) lastItemStart_ = start;
    const char* id = nullptr;
    for (const char** attribute = attributes; *attribute != nullptr; attribute += 2)
      if (std::strcmp(attribute[0], "naaccrId") == 0) id = attribute[1];
    if (id == nullptr) return;
    std::vector<WatchedItem>* items = nullptr;
    const std::vector<std::string>* ids = nullptr;
    if (inTumor_) {
      items = &record_.items;
      ids = &tumorIds_;
    } else if (inPatient_) {
      items = &record_.patientItems;
      ids = &patientIds_;
    } else {
      return;  // an item of the whole document
    }
    for (std::size_t i = 0; i < ids->size(); ++i) {
      if ((*ids)[i][0] != id[0] || std::strcmp((*ids)[i].c_str(), id) != 0) continue;
      WatchedItem& item = (*items)[i];
      if (item.present) Refuse("holds the item \"%s\" twice in one %s", id, inTumor_ ? "Tumor" : "Patient");
      item.present = true;
      item.line = Line();
      item.column = Column();
      item.tagStart = start;
      item.contentBegin = tagEnd;
      collecting_ = &item;
      collectingId_ = &(*ids)[i];
      return;
    }
  }

  const char* CollectingId() const { return collectingId_->c_str(); }

  void OnText(const char* text, int length) {
    if (collecting_ != nullptr) Collect(*collecting_, text, static_cast<std::size_t>(length));
    if (!inTumor_ && Offset() > emitted_ + kEagerFlush) FlushTo(Offset() + Count());
  }

  static void Collect(WatchedItem& item, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if ((byte & 0xc0) == 0x80) continue;  // continues a character already counted
      if (item.length < WatchedItem::kKeptCharacters) item.text[item.length] = byte < 0x80 ? text[i] : '?';
      ++item.length;
    }
  }

  void EndItem(std::uint64_t at, std::uint64_t count) {
    if (collecting_ != nullptr) {
      collecting_->emptyTag = count == 0;
      collecting_->contentEnd = collecting_->emptyTag ? collecting_->contentBegin : at;
      collecting_->end = at + count;
    }
    if (inTumor_) lastItemEnd_ = at + count;
    itemDepth_ = 0;
    collecting_ = nullptr;
  }

  void EndTumor(std::uint64_t tumorEnd, bool emptyTag) {
    handler_.OnTumor(record_);
    WriteTumor(tumorEnd, emptyTag);
    emitted_ = tumorEnd;
    inTumor_ = false;
    ++tumors_;
  }

  // ---- writing a Tumor with its changes -------------------------------------

  static bool Unchanged(const WatchedItem& item) {
    return item.length <= WatchedItem::kKeptCharacters && item.Text() == item.newText;
  }

  void WriteTumor(std::uint64_t tumorEnd, bool emptyTag) {
    const WatchedItem* replaced[16];
    std::size_t replacedCount = 0;
    bool inserts = false;
    for (const WatchedItem& item : record_.items) {
      if (!item.change) continue;
      if (!item.present) {
        inserts = true;
      } else if (!Unchanged(item) && replacedCount < std::size(replaced)) {
        replaced[replacedCount++] = &item;
      }
    }
    std::sort(replaced, replaced + replacedCount,
              [](const WatchedItem* a, const WatchedItem* b) { return a->tagStart < b->tagStart; });

    std::uint64_t position = tumorStart_;
    if (emptyTag) {
      if (inserts) {  // "<Tumor/>" becomes "<Tumor>", the new items, "</Tumor>"
        Write(position, tumorTagEnd_ - 2);
        out_.Write(">");
        WriteInsertedItems();
        out_.Write(tumorIndent_);
        WriteEndTag(TagName(tumorStart_));
        position = tumorEnd;
      }
    } else {
      for (std::size_t i = 0; i < replacedCount; ++i) position = WriteReplaced(*replaced[i], position);
      if (inserts) {
        const std::uint64_t after = lastItemEnd_ != 0 ? lastItemEnd_ : tumorTagEnd_;
        Write(position, after);
        WriteInsertedItems();
        position = after;
      }
    }
    Write(position, tumorEnd);
  }

  // Writes from position up to the item's content, then its new text; returns
  // where the bytes of the document resume.
  std::uint64_t WriteReplaced(const WatchedItem& item, std::uint64_t position) {
    if (item.emptyTag) {  // "<Item .../>" becomes "<Item ...>text</Item>"
      Write(position, item.contentBegin - 2);
      out_.Write(">");
      out_.Write(item.newText);
      WriteEndTag(TagName(item.tagStart));
      return item.end;
    }
    Write(position, item.contentBegin);
    out_.Write(item.newText);
    return item.contentEnd;
  }

  void WriteEndTag(std::string_view name) {
    out_.Write("</");
    out_.Write(name);
    out_.Write(">");
  }

  // The items asked for but absent, each on its own line as the Tumor's last
  // Item is (or one level inside the Tumor when it has none).
  void WriteInsertedItems() {
    std::string separator;
    std::string itemName;
    if (lastItemStart_ != 0) {
      separator = BlanksBefore(lastItemStart_, tumorTagEnd_);
      itemName = TagName(lastItemStart_);
    } else {
      separator = tumorIndent_ + IndentStep();
      const std::string_view tumorName = TagName(tumorStart_);
      itemName = std::string(tumorName.substr(0, tumorName.size() - std::string_view("Tumor").size())) + "Item";
    }
    for (std::size_t i = 0; i < record_.items.size(); ++i) {
      const WatchedItem& item = record_.items[i];
      if (!item.change || item.present) continue;
      out_.Write(separator);
      out_.Write("<");
      out_.Write(itemName);
      out_.Write(" naaccrId=\"");
      out_.Write(tumorIds_[i]);
      out_.Write("\">");
      out_.Write(item.newText);
      WriteEndTag(itemName);
    }
  }

  // How much deeper a Tumor is indented than its Patient.
  std::string IndentStep() const {
    auto lastLine = [](const std::string& blanks) {
      const std::size_t lineEnd = blanks.rfind('\n');
      return std::string_view(blanks).substr(lineEnd == std::string::npos ? 0 : lineEnd + 1);
    };
    const std::string_view patient = lastLine(patientIndent_), tumor = lastLine(tumorIndent_);
    if (tumor.size() > patient.size() && tumor.substr(0, patient.size()) == patient) return std::string(tumor.substr(patient.size()));
    return tumor.empty() ? "" : "  ";
  }

  // ---- other markup --------------------------------------------------------------

  void OnOther() { FlushOutsideTumors(Offset() + Count()); }

  void OnEntityDeclaration(const char* name) {
    Refuse("declares the entity \"%s\"; entities are refused so that no text is expanded or fetched", name);
  }

  void OnSkippedEntity(const char* name) {
    Refuse("refers to the entity \"%s\", which is not declared in the document", name);
  }

  void OnDeclaration(const char* encoding) {
    if (encoding != nullptr && !IsKeptEncoding(encoding)) {
      encoding_ = encoding;
      ThrowICDException("The Input File is written in the encoding %s (line %llu), which this program cannot keep "
                        "byte for byte; it reads UTF-8, US-ASCII and ISO-8859-1.",
                        kModule, Quoted(encoding_).c_str(), static_cast<unsigned long long>(Line()));
    }
  }

  // ---- expat's calls -------------------------------------------------------------

  template <class Call>
  static void Guarded(void* data, Call call) {
    Impl* self = static_cast<Impl*>(data);
    if (self->pending_) return;
    try {
      call(self);
    } catch (...) {
      self->pending_ = std::current_exception();
      XML_StopParser(self->parser_, XML_FALSE);
    }
  }

  static void XMLCALL StartThunk(void* data, const char* name, const char** attributes) {
    Guarded(data, [&](Impl* self) { self->OnStart(name, attributes); });
  }
  static void XMLCALL EndThunk(void* data, const char*) {
    Guarded(data, [&](Impl* self) { self->OnEnd(); });
  }
  static void XMLCALL TextThunk(void* data, const char* text, int length) {
    Guarded(data, [&](Impl* self) { self->OnText(text, length); });
  }
  static void XMLCALL OtherThunk(void* data, const char*, int) {
    Guarded(data, [&](Impl* self) { self->OnOther(); });
  }
  static void XMLCALL EntityThunk(void* data, const char* name, int, const char*, int, const char*, const char*,
                                  const char*, const char*) {
    Guarded(data, [&](Impl* self) { self->OnEntityDeclaration(name); });
  }
  static void XMLCALL SkippedThunk(void* data, const char* name, int) {
    Guarded(data, [&](Impl* self) { self->OnSkippedEntity(name); });
  }
  static void XMLCALL DeclarationThunk(void* data, const char*, const char* encoding, int) {
    Guarded(data, [&](Impl* self) { self->OnDeclaration(encoding); });
  }
  static int XMLCALL UnknownEncodingThunk(void* data, const char* name, XML_Encoding*) {
    static_cast<Impl*>(data)->encoding_ = name;
    return XML_STATUS_ERROR;
  }

  XML_Parser parser_ = nullptr;
  ByteSink& out_;
  TumorHandler& handler_;
  std::vector<std::string> tumorIds_, patientIds_;
  std::exception_ptr pending_;

  std::unique_ptr<char[]> window_;
  std::size_t capacity_ = 0, filled_ = 0;
  std::uint64_t windowStart_ = 0;  // offset of the window's first byte
  std::uint64_t emitted_ = 0;      // bytes passed on to the output
  static constexpr std::size_t kWideStartBytes = 4;  // the longest start that tells a wide encoding
  bool checkedStart_ = false;

  std::string space_;  // the namespace of NaaccrData, empty when it has none
  int depth_ = 0, ignoreDepth_ = 0, itemDepth_ = 0;
  bool inPatient_ = false, inTumor_ = false;
  TumorRecord record_;
  WatchedItem* collecting_ = nullptr;
  const std::string* collectingId_ = nullptr;
  std::uint64_t tumorStart_ = 0, tumorTagEnd_ = 0, lastItemStart_ = 0, lastItemEnd_ = 0;
  std::string patientIndent_, tumorIndent_;
  std::string encoding_;
  std::int64_t tumors_ = 0;
};

NaaccrXmlRewriter::NaaccrXmlRewriter(ByteSink& output, const std::vector<std::string>& tumorItems,
                                     const std::vector<std::string>& patientItems, TumorHandler& handler)
    : impl_(std::make_unique<Impl>(output, tumorItems, patientItems, handler)) {}

NaaccrXmlRewriter::~NaaccrXmlRewriter() = default;

char* NaaccrXmlRewriter::Space(std::size_t count) { return impl_->Space(count); }
void NaaccrXmlRewriter::Parse(std::size_t count) { impl_->Parse(count, false); }
void NaaccrXmlRewriter::Finish() { impl_->Parse(0, true); }
std::int64_t NaaccrXmlRewriter::Tumors() const { return impl_->Tumors(); }
