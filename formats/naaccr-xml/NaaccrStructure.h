// NaaccrStructure: follows the elements of a NAACCR XML document as the
// parser reports them, and tells which one is the root, a Patient, a Tumor or
// an Item of the NAACCR namespace (the namespace of the root, or none when the
// root has none). Any other element (an extension of a registry's own, in its
// own namespace) is kept but never looked into.
//
// For each Tumor it collects the watched items of the Tumor and of its
// Patient into a TumorRecord, and where the Tumor and its last Item lie.
//
// It refuses, with ICDException naming the line and column (and the Patient
// and Tumor when known): a root other than NaaccrData in the NAACCR namespace
// or in none; a Patient that is not a child of the root; a Tumor that is not a
// child of a NAACCR Patient (one inside a misspelled Patient, or in a
// Patient of no namespace, would otherwise be passed over unconverted; a
// Tumor in no namespace counts, one in another namespace is an extension's);
// a watched item that holds an element or comes twice in one Tumor or
// Patient; elements nested deeper than kDeepestXmlNesting.
#ifndef ICD_FORMATS_NAACCRXML_NAACCRSTRUCTURE_H
#define ICD_FORMATS_NAACCRXML_NAACCRSTRUCTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "formats/naaccr-xml/DocumentWindow.h"
#include "formats/naaccr-xml/ExpatDriver.h"
#include "formats/naaccr-xml/TumorRecord.h"

class NaaccrStructure {
 public:
  // The watch lists name items by naaccrId; the first of each identifies.
  NaaccrStructure(const ExpatDriver& parser, const DocumentWindow& window, const std::vector<std::string>& tumorItems,
                  const std::vector<std::string>& patientItems);

  enum class Event { kNone, kTumorStart, kTumorEnd };

  // A start tag [start, tagEnd) of the element name, with its attributes.
  Event Start(const char* name, const char** attributes, std::uint64_t start, std::uint64_t tagEnd);
  // An end tag [at, at + count); count is 0 for the end of "<x/>".
  Event End(std::uint64_t at, std::uint64_t count);
  void Text(const char* text, std::size_t length);

  bool InTumor() const { return inTumor_; }
  TumorRecord& Record() { return record_; }
  const TumorRecord& Record() const { return record_; }
  const TumorLayout& Layout() const { return layout_; }
  // " (patient ..., tumor ...)" inside a Patient, else empty.
  std::string Whereabouts() const;

 private:
  struct Name {
    std::string_view space;  // namespace, empty when none
    std::string_view local;
  };
  static Name SplitName(const char* name);
  const char* LocalNameInDocumentSpace(const char* name) const;
  bool IsNaaccrTumor(const char* name) const;

  void StartRoot(const Name& name);
  void StartPatient(std::uint64_t start);
  void StartTumor(std::uint64_t start, std::uint64_t tagEnd);
  void StartItem(const char** attributes, std::uint64_t start, std::uint64_t tagEnd);
  void EndItem(std::uint64_t at, std::uint64_t count);

  const ExpatDriver& parser_;
  const DocumentWindow& window_;
  const std::vector<std::string>& tumorIds_;
  const std::vector<std::string>& patientIds_;

  std::string space_;  // the namespace of NaaccrData, empty when it has none
  int depth_ = 0, ignoreDepth_ = 0, itemDepth_ = 0;
  bool inPatient_ = false, inTumor_ = false;
  TumorRecord record_;
  TumorLayout layout_;
  WatchedItem* collecting_ = nullptr;
  const std::string* collectingId_ = nullptr;
};

#endif  // ICD_FORMATS_NAACCRXML_NAACCRSTRUCTURE_H
