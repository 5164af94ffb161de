// TumorConverter: converts the codes of one NAACCR XML Tumor, as the fixed-
// width run converts one record.
//
// The Tumor's primarySite, histologyIcdO2 and behaviorIcdO2 go through the
// shared run core (the only-if-blank rule on histologicTypeIcdO3, the engine,
// the counts and the review list); an absent or empty item reads as blank, a
// shorter value as the value followed by blanks, as in a fixed-width field;
// the review list shows each item's text as it stands.
// A recoded Tumor gets the new histologicTypeIcdO3 and behaviorCodeIcdO3, an
// icdO3ConversionFlag of "1" when its new histology is not "9999" (unless
// that is turned off), and its four conversion flags in the item named for
// them, if any. A Tumor the only-if-blank rule passes through is not changed.
//
// An item of the Tumor this program uses that holds more characters than its
// length is refused with ICDException naming the line, column, item, Patient
// and Tumor.
#ifndef ICD_FORMATS_NAACCRXML_TUMORCONVERTER_H
#define ICD_FORMATS_NAACCRXML_TUMORCONVERTER_H

#include <string>
#include <vector>

#include "batch/RecordRun.h"
#include "formats/naaccr-xml/TumorRecord.h"

struct NaaccrXmlOptions {
  bool onlyIfBlank = false;
  // icdO3ConversionFlag becomes "1" for a Tumor recoded to a histology other than "9999".
  bool conversionFlag = true;
  // naaccrId of a registry's own item that receives the four conversion
  // flags of each recoded Tumor; empty for none.
  std::string flagsItem;
};

class TumorConverter : public TumorHandler {
 public:
  explicit TumorConverter(const NaaccrXmlOptions& options);
  // The run core the Tumors go through; set before the first Tumor.
  void SetCore(RecordRun& core) { core_ = &core; }

  // The watch lists the rewriter needs for this converter.
  const std::vector<std::string>& TumorItems() const { return tumorItems_; }
  const std::vector<std::string>& PatientItems() const { return patientItems_; }

  void OnTumor(TumorRecord& tumor) override;

 private:
  void CheckLengths(const TumorRecord& tumor) const;

  NaaccrXmlOptions options_;
  RecordRun* core_ = nullptr;
  std::vector<std::string> tumorItems_;
  std::vector<std::string> patientItems_;
  std::vector<std::size_t> lengths_;  // of each tumor item
};

#endif  // ICD_FORMATS_NAACCRXML_TUMORCONVERTER_H
