/*
 * Turns a Tumor's watched items into the fixed-size fields the run core takes, and the core's
 * results into change requests on the same items. The constructor sets the order of the watch
 * lists, and OnTumor finds items by position in it. SetCore must be called before the first
 * OnTumor. Nothing is written here: the rewriter acts on the change marks once OnTumor returns.
 */
#include "formats/naaccr-xml/TumorConverter.h"

#include <algorithm>
#include <cstring>

#include "engine/ICDException.h"
#include "formats/naaccr-xml/NaaccrItems.h"

namespace {

constexpr char kModule[] = "NaaccrXml";

// Positions in the Tumor's watch list; the first one names the Tumor.
enum TumorItem : std::size_t {
  // These positions must match the order in which the constructor fills tumorItems_ and lengths_.
  kTumorNumber,
  kSite,
  kHistology,
  kBehavior,
  kNewHistology,
  kNewBehavior,
  kConversionFlag,
  // Last because it is optional: without a flags item the list ends before this position, which
  // must then not be used.
  kFlags,
};

// Copies the item's text into a field of length characters, filled with
// blanks after it as a fixed-width field is; an absent item is all blanks.
void ReadField(const WatchedItem& item, char* field, std::size_t length) {
  // The field needs length + 1 bytes, for the closing null. "81" read into a field of 4 becomes
  // "81" and two blanks.
  const std::string_view text = item.Text();
  const std::size_t kept = std::min(text.size(), length);
  std::memcpy(field, text.data(), kept);
  std::memset(field + kept, ' ', length - kept);
  field[length] = '\0';
}

// An absent item may be marked too; WriteTumor then inserts it instead of replacing its text.
void Change(WatchedItem& item, std::string_view text) {
  item.change = true;
  item.newText.assign(text);
}

}  // namespace

TumorConverter::TumorConverter(const NaaccrXmlOptions& options) : options_(options) {
  using namespace naaccr;
  for (const NaaccrItem& item : {kTumorRecordNumber, kPrimarySite, kHistologyIcdO2, kBehaviorIcdO2,
                                 kHistologicTypeIcdO3, kBehaviorCodeIcdO3, kIcdO3ConversionFlag}) {
    tumorItems_.push_back(item.id);
    lengths_.push_back(item.length);
  }
  if (!options_.flagsItem.empty()) {
    tumorItems_.push_back(options_.flagsItem);
    lengths_.push_back(kFlagsLength);
  }
  patientItems_.push_back(kPatientIdNumber.id);
}

void TumorConverter::CheckLengths(const TumorRecord& tumor) const {
  // The tumor's own number only names it in messages; any length will do.
  for (std::size_t i = kSite; i < tumor.items.size(); ++i) {
    const WatchedItem& item = tumor.items[i];
    // A text of exactly the permitted length passes. The length counts characters, so an accented
    // letter counts once although it takes two bytes.
    if (!item.present || item.length <= lengths_[i]) continue;
    ThrowICDException("The Input File holds the item \"%s\" with %zu characters at line %llu, column %llu, where it "
                      "takes at most %zu (%s).",
                      kModule, tumorItems_[i].c_str(), item.length, static_cast<unsigned long long>(item.line),
                      static_cast<unsigned long long>(item.column), lengths_[i], tumor.Whereabouts().c_str());
  }
}

void TumorConverter::OnTumor(TumorRecord& tumor) {
  CheckLengths(tumor);
  std::vector<WatchedItem>& items = tumor.items;
  RecordCodes codes;
  ReadField(items[kSite], codes.site, 4);
  ReadField(items[kHistology], codes.histology, 4);
  ReadField(items[kBehavior], codes.behavior, 1);
  // The histology already present goes in for the only-if-blank rule; after a conversion the same
  // field holds the new one.
  ReadField(items[kNewHistology], codes.newHistology, 4);
  const RecordIdentity identity{tumor.patientItems[0].Text(), items[kTumorNumber].Text()};
  if (HoldsNoIcdO2(items[kHistology].Text(), items[kBehavior].Text())) {  // a modern tumor: left as it is
    core_->PassWithoutIcdO2(codes, identity);
    return;
  }
  const RecordCodeTexts texts{items[kSite].AsWritten(), items[kHistology].AsWritten(), items[kBehavior].AsWritten()};

  // On false no item is marked, so the Tumor is written as it stood.
  if (core_->Convert(codes, identity, &texts)) {
    Change(items[kNewHistology], codes.newHistology);
    Change(items[kNewBehavior], codes.newBehavior);
    // For "9999" the item is not marked, so a conversion flag already in the document keeps its
    // value.
    if (options_.conversionFlag && std::strcmp(codes.newHistology, "9999") != 0) Change(items[kConversionFlag], "1");
    if (!options_.flagsItem.empty()) Change(items[kFlags], codes.flags);
  }
}
