/*
 * Tracks the position in a NAACCR document from start tags, end tags and text, and fills one
 * TumorRecord and one TumorLayout that are reused from Tumor to Tumor. Start and End must be
 * called in matching pairs, since depth_ decides what each tag means: the root is at 1, a Patient
 * at 2, a Tumor at 3. While ignoreDepth_ or itemDepth_ is not zero, it holds the depth of the
 * element being passed over or of the open Item. The caller learns of a Tumor from the returned
 * Event and must use its record and layout before the next Tumor starts.
 */
#include "formats/naaccr-xml/NaaccrStructure.h"

#include <cstring>

#include "platform/InputLimits.h"

namespace {

constexpr char kNaaccrNamespace[] = "http://naaccr.org/naaccrxml";
constexpr char kSeparator = ExpatDriver::kNamespaceSeparator;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

// The parser, the window and both lists are kept by reference and must outlive this object. The
// item vectors get their size here and are not resized by this class, so collecting_ can point
// into them.
NaaccrStructure::NaaccrStructure(const ExpatDriver& parser, const DocumentWindow& window,
                                 const std::vector<std::string>& tumorItems,
                                 const std::vector<std::string>& patientItems)
    : parser_(parser), window_(window), tumorIds_(tumorItems), patientIds_(patientItems) {
  record_.items.resize(tumorIds_.size());
  record_.patientItems.resize(patientIds_.size());
}

NaaccrStructure::Name NaaccrStructure::SplitName(const char* name) {
  const std::string_view whole(name);
  // Searched from the end, so the local name is what follows the last separator; a name without
  // one has no namespace.
  const std::size_t separator = whole.rfind(kSeparator);
  if (separator == std::string_view::npos) return {{}, whole};
  return {whole.substr(0, separator), whole.substr(separator + 1)};
}

// The local part of a name in the namespace of NaaccrData, or null for a name
// in another namespace (without measuring the whole name first).
const char* NaaccrStructure::LocalNameInDocumentSpace(const char* name) const {
  if (space_.empty()) return std::strchr(name, kSeparator) == nullptr ? name : nullptr;
  // A match over the whole length of space_ shows that name is at least that long, so reading the
  // next character stays within it. That character must be the separator, or a longer namespace
  // with the same beginning would match.
  if (std::strncmp(name, space_.data(), space_.size()) != 0 || name[space_.size()] != kSeparator) return nullptr;
  return name + space_.size() + 1;
}

// A Tumor of the NAACCR namespace, or of none: one the run must not pass over.
bool NaaccrStructure::IsNaaccrTumor(const char* name) const {
  const char* local = LocalNameInDocumentSpace(name);
  if (local == nullptr && std::strchr(name, kSeparator) == nullptr) local = name;
  return local != nullptr && std::strcmp(local, "Tumor") == 0;
}

std::string NaaccrStructure::Whereabouts() const {
  if (inTumor_ || inPatient_) return " (" + record_.Whereabouts() + ")";
  return "";
}

NaaccrStructure::Event NaaccrStructure::Start(const char* name, const char** attributes, std::uint64_t start,
                                              std::uint64_t tagEnd) {
  if (++depth_ > limits::kDeepestXmlNesting)
    parser_.Refuse("nests elements more than %d deep, the deepest this program reads", limits::kDeepestXmlNesting);
  if (depth_ == 1) {
    StartRoot(SplitName(name));
    return Event::kNone;
  }
  // Checked inside extensions too: a Tumor there would be passed over unconverted.
  if (IsNaaccrTumor(name) && !(depth_ == 3 && inPatient_))
    parser_.Refuse("holds a Tumor that is not a child of a NAACCR Patient");
  // Inside a passed-over element only the depth is kept up, until End meets ignoreDepth_ again.
  if (ignoreDepth_ != 0) return Event::kNone;
  const char* local = LocalNameInDocumentSpace(name);
  if (itemDepth_ != 0) {
    // Only a watched item refuses child elements; in any other Item they are passed over.
    if (collecting_ != nullptr)
      parser_.Refuse("holds an element inside the item %s; items hold text only", collectingId_->c_str());
    ignoreDepth_ = depth_;
  } else if (local == nullptr) {
    ignoreDepth_ = depth_;  // an extension element: kept as it is, never looked into
  } else if (std::strcmp(local, "Item") == 0) {
    StartItem(attributes, start, tagEnd);
  } else if (std::strcmp(local, "Patient") == 0) {
    if (depth_ != 2) parser_.Refuse("holds a Patient that is not a child of NaaccrData");
    StartPatient(start);
  } else if (std::strcmp(local, "Tumor") == 0) {
    StartTumor(start, tagEnd);
    return Event::kTumorStart;
  } else {
    ignoreDepth_ = depth_;
  }
  return Event::kNone;
}

NaaccrStructure::Event NaaccrStructure::End(std::uint64_t at, std::uint64_t count) {
  Event event = Event::kNone;
  // Tested first, because a passed-over element may lie at the depth of a Tumor or Patient and
  // must not be taken for the end of one.
  if (ignoreDepth_ != 0) {
    if (depth_ == ignoreDepth_) ignoreDepth_ = 0;
  } else if (itemDepth_ == depth_) {
    EndItem(at, count);
  } else if (inTumor_ && depth_ == 3) {
    layout_.end = at + count;
    layout_.emptyTag = count == 0;
    inTumor_ = false;
    event = Event::kTumorEnd;
  } else if (inPatient_ && depth_ == 2) {
    inPatient_ = false;
  }
  // Lowered last, as the tests above need the depth of the element that is ending.
  --depth_;
  return event;
}

void NaaccrStructure::Text(const char* text, std::size_t length) {
  // Expat may split one item's text over several calls, so each piece is handed on; text outside a
  // watched item is dropped.
  if (collecting_ != nullptr) collecting_->Collect(text, length);
}

void NaaccrStructure::StartRoot(const Name& name) {
  if (name.local != "NaaccrData" || (!name.space.empty() && name.space != kNaaccrNamespace))
    parser_.Refuse("is not a NAACCR XML document: its root element is %s, not NaaccrData in the NAACCR namespace",
                   Quoted(name.local).c_str());
  space_ = name.space;  // copied: the parser's names live only as long as the call
}

void NaaccrStructure::StartPatient(std::uint64_t start) {
  inPatient_ = true;
  ++record_.patientNumber;
  // Tumors are numbered afresh in each Patient, while Patients are numbered through the whole
  // document.
  record_.tumorNumber = 0;
  for (WatchedItem& item : record_.patientItems) item.Clear();
  layout_.patientIndent = window_.BlanksBefore(start, 0);
}

void NaaccrStructure::StartTumor(std::uint64_t start, std::uint64_t tagEnd) {
  inTumor_ = true;
  ++record_.tumorNumber;
  record_.line = parser_.Line();
  record_.column = parser_.Column();
  // Only the Tumor's own items are cleared; those of the Patient stay, for all its Tumors to
  // share.
  for (WatchedItem& item : record_.items) item.Clear();
  layout_.start = start;
  layout_.tagEnd = tagEnd;
  layout_.lastItemStart = layout_.lastItemEnd = 0;
  layout_.indent = window_.BlanksBefore(start, 0);
}

void NaaccrStructure::StartItem(const char** attributes, std::uint64_t start, std::uint64_t tagEnd) {
  // Set before the early return, so that an Item nobody watches still ends in EndItem.
  itemDepth_ = depth_;
  collecting_ = nullptr;
  // Every Item directly in the Tumor counts here, watched or not, since new ones are placed by the
  // last.
  if (inTumor_) layout_.lastItemStart = start;
  const char* id = nullptr;
  // Expat gives the attributes as name and value in turn, with a null after the last pair.
  for (const char** attribute = attributes; *attribute != nullptr; attribute += 2)
    if (std::strcmp(attribute[0], "naaccrId") == 0) id = attribute[1];
  if (id == nullptr || !(inTumor_ || inPatient_)) return;  // an item of the whole document, or unnamed
  std::vector<WatchedItem>& items = inTumor_ ? record_.items : record_.patientItems;
  const std::vector<std::string>& ids = inTumor_ ? tumorIds_ : patientIds_;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Comparing the first characters saves a strcmp call for most ids that differ.
    if (ids[i][0] != id[0] || std::strcmp(ids[i].c_str(), id) != 0) continue;
    WatchedItem& item = items[i];
    if (item.present) parser_.Refuse("holds the item \"%s\" twice in one %s", id, inTumor_ ? "Tumor" : "Patient");
    item.present = true;
    item.line = parser_.Line();
    item.column = parser_.Column();
    item.tagStart = start;
    item.contentBegin = tagEnd;
    collecting_ = &item;
    collectingId_ = &ids[i];
    return;
  }
}

void NaaccrStructure::EndItem(std::uint64_t at, std::uint64_t count) {
  if (collecting_ != nullptr) {
    collecting_->emptyTag = count == 0;
    // For "<Item>C50</Item>" starting at 100, contentBegin is 106, at is 109 and count is 7, so
    // the content ends at 109 and the element at 116. An empty tag gets an empty range at
    // contentBegin.
    collecting_->contentEnd = collecting_->emptyTag ? collecting_->contentBegin : at;
    collecting_->end = at + count;
  }
  if (inTumor_) layout_.lastItemEnd = at + count;
  itemDepth_ = 0;
  collecting_ = nullptr;
}
