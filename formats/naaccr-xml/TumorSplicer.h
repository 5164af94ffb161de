// WriteTumor: writes a Tumor, held whole in the document window, to the
// output as it was read, with only the changes its handler asked for spliced
// in: a changed item's content is replaced by its new text ("<Item .../>"
// becomes "<Item ...>text</Item>"), an item whose text already is the new one
// is left as it is, and the items asked for but absent are added
// (ItemInsertion.h; "<Tumor/>" then becomes "<Tumor>", the items,
// "</Tumor>"). Every other byte of the Tumor is copied as it stands.
#ifndef ICD_FORMATS_NAACCRXML_TUMORSPLICER_H
#define ICD_FORMATS_NAACCRXML_TUMORSPLICER_H

#include <string>
#include <vector>

#include "formats/naaccr-xml/DocumentWindow.h"
#include "formats/naaccr-xml/TumorRecord.h"

// ids: the naaccrIds of record.items, in order. The window must hold the
// Tumor [layout.start, layout.end); the bytes up to its end count as passed on.
void WriteTumor(DocumentWindow& window, const TumorRecord& record, const TumorLayout& layout,
                const std::vector<std::string>& ids);

#endif  // ICD_FORMATS_NAACCRXML_TUMORSPLICER_H
