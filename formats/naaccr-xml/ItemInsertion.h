// ItemInsertion: the Items a Tumor lacks and its handler asks for, written
// into the Tumor.
//
// Each goes on a line of its own after the Tumor's last Item, with the line
// end and indentation that Item has (one step deeper than the Tumor when it
// has no Item). Each is named from the Tumor's own element: "Item" with the
// Tumor's prefix, if it has one. That prefix is in scope for the whole Tumor,
// so the new Items are in the Tumor's namespace, the NAACCR one, whatever
// prefixes or default namespace the Tumor's other Items declare for
// themselves: the output stays well-formed, a NAACCR reader sees the new
// Items, and a second run finds them where the first put them.
#ifndef ICD_FORMATS_NAACCRXML_ITEMINSERTION_H
#define ICD_FORMATS_NAACCRXML_ITEMINSERTION_H

#include <string>
#include <string_view>
#include <vector>

#include "formats/naaccr-xml/DocumentWindow.h"
#include "formats/naaccr-xml/TumorRecord.h"

// The name of an Item inside a Tumor whose start tag names it tumorName
// ("Tumor" gives "Item", "n:Tumor" gives "n:Item").
std::string ItemNameFor(std::string_view tumorName);

// Writes to the window's output the Items of record that are asked for and
// absent (ids: their naaccrIds, in the order of record.items).
void WriteInsertedItems(DocumentWindow& window, const TumorRecord& record, const TumorLayout& layout,
                        const std::vector<std::string>& ids);

#endif  // ICD_FORMATS_NAACCRXML_ITEMINSERTION_H
