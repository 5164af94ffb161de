// TumorRecord: what a NAACCR XML Tumor holds of the items a run watches, and
// where the Tumor lies in the document, as the rewriter hands it to a
// TumorHandler at the Tumor's end tag.
//
// An item's text is kept twice, both cut at kKeptCharacters characters: as
// the run's codes read it (one byte per character, a non-ASCII one as "?"),
// and as it stands in the document (UTF-8), for a person to see. Its length
// counts every character, so an item too long for its field is told however
// long it is.
#ifndef ICD_FORMATS_NAACCRXML_TUMORRECORD_H
#define ICD_FORMATS_NAACCRXML_TUMORRECORD_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One watched item of a Tumor or Patient as the document holds it.
struct WatchedItem {
  static constexpr std::size_t kKeptCharacters = 32;
  static constexpr std::size_t kLongestUtf8Character = 4;

  bool present = false;
  std::uint64_t line = 0, column = 0;  // of its start tag, 1-based
  // Its text, one byte per character: a non-ASCII character kept as "?".
  char text[kKeptCharacters + 1] = {};
  std::size_t length = 0;  // in characters, every one counted
  // Its text as it stands (UTF-8), up to the same character.
  char written[kKeptCharacters * kLongestUtf8Character] = {};
  std::size_t writtenSize = 0;

  // The new text a handler asks for (digits, letters and blanks only).
  bool change = false;
  std::string newText;

  std::string_view Text() const { return {text, length < kKeptCharacters ? length : kKeptCharacters}; }
  std::string_view AsWritten() const { return {written, writtenSize}; }
  // Adds a piece of the item's text (UTF-8, as the parser hands it over).
  void Collect(const char* bytes, std::size_t count);
  // Forgets the item, for the next Tumor or Patient; cheaper than assigning a
  // new one, whose texts would all be cleared (they are read only up to
  // their lengths).
  void Clear();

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

// Where a Tumor lies in the document, for writing it again with its changes
// (offsets from the document's first byte).
struct TumorLayout {
  std::uint64_t start = 0;          // its "<"
  std::uint64_t tagEnd = 0;         // just after its start tag
  std::uint64_t end = 0;            // just after its end tag
  bool emptyTag = false;            // written "<Tumor .../>"
  std::uint64_t lastItemStart = 0;  // the "<" of its last Item; 0 when it has none
  std::uint64_t lastItemEnd = 0;    // just after that Item
  std::string indent;               // the blanks before its start tag
  std::string patientIndent;        // the blanks before its Patient's start tag
};

class TumorHandler {
 public:
  virtual ~TumorHandler() = default;
  // Called at each Tumor's end tag; may set change and newText on its items.
  // May raise: the rewriter stops and passes the exception on.
  virtual void OnTumor(TumorRecord& tumor) = 0;
};

#endif  // ICD_FORMATS_NAACCRXML_TUMORRECORD_H
