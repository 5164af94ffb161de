// The NAACCR XML items this program reads and writes: their naaccrId, item
// number and length in characters.
#ifndef ICD_FORMATS_NAACCRXML_NAACCRITEMS_H
#define ICD_FORMATS_NAACCRXML_NAACCRITEMS_H

#include <cstddef>
#include <string_view>

struct NaaccrItem {
  const char* id;
  int number;
  std::size_t length;
};

namespace naaccr {

// On the Patient.
inline constexpr NaaccrItem kPatientIdNumber{"patientIdNumber", 20, 8};
// On the Tumor.
inline constexpr NaaccrItem kTumorRecordNumber{"tumorRecordNumber", 60, 2};
inline constexpr NaaccrItem kPrimarySite{"primarySite", 400, 4};
inline constexpr NaaccrItem kHistologyIcdO2{"histologyIcdO2", 420, 4};
inline constexpr NaaccrItem kBehaviorIcdO2{"behaviorIcdO2", 430, 1};
inline constexpr NaaccrItem kHistologicTypeIcdO3{"histologicTypeIcdO3", 522, 4};
inline constexpr NaaccrItem kBehaviorCodeIcdO3{"behaviorCodeIcdO3", 523, 1};
inline constexpr NaaccrItem kIcdO3ConversionFlag{"icdO3ConversionFlag", 2116, 1};

inline constexpr NaaccrItem kUsedItems[] = {kPatientIdNumber, kTumorRecordNumber, kPrimarySite,
                                            kHistologyIcdO2,  kBehaviorIcdO2,     kHistologicTypeIcdO3,
                                            kBehaviorCodeIcdO3, kIcdO3ConversionFlag};

// The length of the conversion flags, for an item a registry names for them.
inline constexpr std::size_t kFlagsLength = 4;

// True when id can name a registry's own item for the flags: a name of
// letters and digits that starts with a letter, and not an item this program
// already reads or writes.
bool IsUsableFlagsItem(std::string_view id);

}  // namespace naaccr

#endif  // ICD_FORMATS_NAACCRXML_NAACCRITEMS_H
