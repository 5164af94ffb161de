/*
 * Writes a Tumor held in the window, copying its bytes and putting new text between them. A
 * position moves forward from the Tumor's start to its end; each replacement or insertion copies
 * up to its place and says where copying resumes. Every offset counts from the document's first
 * byte.
 */
#include "formats/naaccr-xml/TumorSplicer.h"

#include <algorithm>
#include <iterator>

#include "formats/naaccr-xml/ItemInsertion.h"

namespace {

// TumorConverter marks at most four items in a Tumor.
constexpr std::size_t kMostReplaced = 16;

bool Unchanged(const WatchedItem& item) {
  // Text() is cut at kKeptCharacters, so a longer text could match by its beginning alone; the
  // length test rules that out.
  return item.length <= WatchedItem::kKeptCharacters && item.Text() == item.newText;
}

void WriteEndTag(ByteSink& out, std::string_view name) {
  out.Write("</");
  out.Write(name);
  out.Write(">");
}

// Writes from position up to the item's content, then its new text; returns
// where the bytes of the document resume.
std::uint64_t WriteReplaced(DocumentWindow& window, const WatchedItem& item, std::uint64_t position) {
  ByteSink& out = window.Output();
  if (item.emptyTag) {  // "<Item .../>" becomes "<Item ...>text</Item>"
    // Stops before the two closing characters, slash and bracket: with contentBegin at 113,
    // copying ends at 111.
    window.Write(position, item.contentBegin - 2);
    out.Write(">");
    out.Write(item.newText);
    WriteEndTag(out, window.TagName(item.tagStart));
    return item.end;
  }
  window.Write(position, item.contentBegin);
  out.Write(item.newText);
  return item.contentEnd;
}

}  // namespace

void WriteTumor(DocumentWindow& window, const TumorRecord& record, const TumorLayout& layout,
                const std::vector<std::string>& ids) {
  const WatchedItem* replaced[kMostReplaced];
  std::size_t replacedCount = 0;
  bool inserts = false;
  for (const WatchedItem& item : record.items) {
    if (!item.change) continue;
    if (!item.present) {
      inserts = true;
    } else if (!Unchanged(item) && replacedCount < std::size(replaced)) {
      replaced[replacedCount++] = &item;
    }
  }
  // The items come in watch-list order but may lie in any order in the document, and the position
  // can only move forward.
  std::sort(replaced, replaced + replacedCount,
            [](const WatchedItem* a, const WatchedItem* b) { return a->tagStart < b->tagStart; });

  ByteSink& out = window.Output();
  std::uint64_t position = layout.start;
  if (layout.emptyTag) {
    if (inserts) {  // "<Tumor/>" becomes "<Tumor>", the new items, "</Tumor>"
      window.Write(position, layout.tagEnd - 2);
      out.Write(">");
      WriteInsertedItems(window, record, layout, ids);
      out.Write(layout.indent);
      WriteEndTag(out, window.TagName(layout.start));
      position = layout.end;
    }
  } else {
    for (std::size_t i = 0; i < replacedCount; ++i) position = WriteReplaced(window, *replaced[i], position);
    if (inserts) {
      // A lastItemEnd of 0 means the Tumor has no Item, so new ones go right after its start tag.
      const std::uint64_t after = layout.lastItemEnd != 0 ? layout.lastItemEnd : layout.tagEnd;
      window.Write(position, after);
      WriteInsertedItems(window, record, layout, ids);
      position = after;
    }
  }
  // With nothing replaced or inserted, this copies the whole Tumor unchanged.
  window.Write(position, layout.end);
  // Tells the window these bytes are dealt with, as the rewriter next passes on everything up to
  // the same offset.
  window.PassedOnTo(layout.end);
}
