// NaaccrXmlRewriter: streams a NAACCR XML document through expat and copies
// every byte of it to a ByteSink exactly as it was read, except the texts of
// the Tumor items that a TumorHandler asks to change and the items it asks to
// add.
//
// The document is never held whole: bytes outside Tumors go out as soon as
// they are parsed, and each Tumor is kept only from its start tag to its end
// tag (refused beyond kMaxTumorBytes), so memory stays flat whatever the size
// of the file. For each Tumor the rewriter collects the items named in its
// watch lists (the Tumor's own, and its Patient's) and hands them to the
// handler at the Tumor's end tag; a changed item gets its new text in place
// of its old content, a missing one is added after the Tumor's last Item,
// with the line end, indentation and namespace prefix of that Item.
//
// It refuses, with ICDException naming the line and column (and the Patient
// and Tumor when known): a document that is not well-formed XML; a root other
// than NaaccrData; a Patient or Tumor out of place; a watched item that holds
// an element or comes twice in one Tumor; any entity declaration (no entity
// is ever expanded or fetched, so an entity bomb or an external entity
// cannot be used against the run); and encodings other than UTF-8, US-ASCII
// and ISO-8859-1, whose bytes could not be kept as they are.
#ifndef ICD_FORMATS_NAACCRXML_NAACCRXMLREWRITER_H
#define ICD_FORMATS_NAACCRXML_NAACCRXMLREWRITER_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/common/ByteSink.h"

// One watched item of a Tumor or Patient as the document holds it.
struct WatchedItem {
  static constexpr std::size_t kKeptCharacters = 32;

  bool present = false;
  std::uint64_t line = 0, column = 0;  // of its start tag, 1-based
  // Its text: the first kKeptCharacters characters, each non-ASCII character
  // kept as "?"; length counts every character.
  char text[kKeptCharacters + 1] = {};
  std::size_t length = 0;

  // The new text a handler asks for (digits, letters and blanks only).
  bool change = false;
  std::string newText;

  std::string_view Text() const { return {text, length < kKeptCharacters ? length : kKeptCharacters}; }

  // Where it lies in the document (offsets from the first byte).
  std::uint64_t tagStart = 0;      // its "<"
  std::uint64_t contentBegin = 0;  // just after its start tag
  std::uint64_t contentEnd = 0;    // its end tag's "<" (contentBegin when written "<Item .../>")
  std::uint64_t end = 0;           // just after its end tag
  bool emptyTag = false;           // written "<Item .../>"
};

// The watched items of one Tumor and of its Patient, in the order of the
// watch lists given to the rewriter.
struct TumorRecord {
  std::vector<WatchedItem> items;
  std::vector<WatchedItem> patientItems;
  std::int64_t patientNumber = 0;  // 1-based, in the document
  std::int64_t tumorNumber = 0;    // 1-based, in its Patient
  std::uint64_t line = 0, column = 0;  // of the Tumor's start tag

  // Names the Tumor for a person: "patient "00012345", tumor "01"", or by
  // number when its identifying item is absent. The first item of each watch
  // list is the one that identifies.
  std::string Whereabouts() const;
};

class TumorHandler {
 public:
  virtual ~TumorHandler() = default;
  // Called at each Tumor's end tag; may set change and newText on its items.
  // May raise: the rewriter stops and passes the exception on.
  virtual void OnTumor(TumorRecord& tumor) = 0;
};

class NaaccrXmlRewriter {
 public:
  static constexpr std::size_t kMaxTumorBytes = 64u << 20;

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
