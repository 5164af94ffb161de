/*
 * Writes new Item elements for the changes of a TumorRecord that have no element in the document
 * yet. The blanks before them and their element name are worked out once from the TumorLayout and
 * the window, then repeated for each Item.
 */
#include "formats/naaccr-xml/ItemInsertion.h"

namespace {

constexpr std::string_view kTumor = "Tumor";

std::string_view LastLine(std::string_view blanks) {
  const std::size_t lineEnd = blanks.rfind('\n');
  return blanks.substr(lineEnd == std::string_view::npos ? 0 : lineEnd + 1);
}

// How much deeper a Tumor is indented than its Patient.
std::string_view IndentStep(const TumorLayout& layout) {
  const std::string_view patient = LastLine(layout.patientIndent), tumor = LastLine(layout.indent);
  // With a Patient line indented by two blanks and a Tumor line by four, the step is the two
  // blanks left over.
  if (tumor.size() > patient.size() && tumor.substr(0, patient.size()) == patient)
    return tumor.substr(patient.size());
  // Indents that do not extend one another fall back to two blanks; a Tumor with no indent gets no
  // step.
  return tumor.empty() ? "" : "  ";
}

// What goes before each new Item: the blanks before the last Item, or a line
// one step deeper than the Tumor's.
std::string SeparatorBefore(const DocumentWindow& window, const TumorLayout& layout) {
  // Zero stands for "no Item": a real one cannot start there, because the root's tag comes before
  // it.
  if (layout.lastItemStart != 0) return std::string(window.BlanksBefore(layout.lastItemStart, layout.tagEnd));
  return layout.indent + std::string(IndentStep(layout));
}

}  // namespace

// The name must end in "Tumor", as its last five characters are cut off unchecked.
std::string ItemNameFor(std::string_view tumorName) {
  return std::string(tumorName.substr(0, tumorName.size() - kTumor.size())) + "Item";
}

void WriteInsertedItems(DocumentWindow& window, const TumorRecord& record, const TumorLayout& layout,
                        const std::vector<std::string>& ids) {
  const std::string separator = SeparatorBefore(window, layout);
  const std::string itemName = ItemNameFor(window.TagName(layout.start));
  ByteSink& out = window.Output();
  for (std::size_t i = 0; i < record.items.size(); ++i) {
    const WatchedItem& item = record.items[i];
    // An Item that is present, even an empty one, is not written a second time here.
    if (!item.change || item.present) continue;
    out.Write(separator);
    out.Write("<");
    out.Write(itemName);
    out.Write(" naaccrId=\"");
    out.Write(ids[i]);
    out.Write("\">");
    out.Write(item.newText);
    out.Write("</");
    out.Write(itemName);
    out.Write(">");
  }
}
