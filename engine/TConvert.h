// TConvert: converts one record's ICD-O-2 site, histology and behavior into
// ICD-O-3 histology and behavior and a four-character flags field.
//
// All operations are static; the class holds no data and keeps no state
// between calls. They read only their arguments and the constant tables of
// ConversionTables.h and write only their output arguments.
//
// Flags: character 1 is the hand-review code ("0", "1" or "2"); characters
// 2, 3 and 4 are "1" when the site, histology or behavior is invalid. Invalid
// codes are data: they are flagged, and the ICD-O-3 codes stay "9999" and "9".
//
// Only Convert is meant to be called from outside. Its outputs must hold
// texts of exactly 4, 1 and 4 characters on entry (content ignored) in
// buffers with room for the terminator; a wrong length raises ICDException
// (module "TConvert"). On success they hold texts of the same lengths again,
// so a caller may pass the same buffers for the next record. Every operation
// adds its own entry ("Convert() of TConvert", ...) to an ICDException that
// passes through it.
#ifndef ICD_ENGINE_TCONVERT_H
#define ICD_ENGINE_TCONVERT_H

class TConvert {
 public:
  TConvert() = delete;

  // Result: 1 when an input is invalid, 2 for hand-review code "1", 3 for
  // hand-review code "2", 0 otherwise.
  static int Convert(const char* site, const char* histology, const char* behavior,
                     char* icd3Histology, char* icd3Behavior, char* flags);

  // Sets flags characters 2-4 for invalid inputs; 1 when any is invalid.
  static int CheckInvalid(const char* site, const char* histology, const char* behavior, char* flags);

  // The rules for 8510, 8832 with behavior 0, 8930 and 9731, which depend on the site.
  static void ConvertSite(const char* site, int histology, const char* behavior,
                          char* icd3Histology, char* icd3Behavior, char* flags);

  // Histology 8000-9499.
  static void ConvertMorph1(int histology, const char* behavior,
                            char* icd3Histology, char* icd3Behavior, char* flags);

  // Applies the first Morph1ConvTable row for histology and key (the blank key
  // " " also matches a row keyed by the behavior). 0 when a row was applied,
  // 1 when none matched (outputs unchanged).
  static int ConvertMorph1Conv(int histology, const char* behavior, char* icd3Histology,
                               char* icd3Behavior, char* flags, const char* key);

  // Histology 9500-9999.
  static void ConvertMorph2(int histology, const char* behavior,
                            char* icd3Histology, char* icd3Behavior, char* flags);

  // While no review code is set: review code "2" when the code's expected
  // behaviors do not include this one.
  static void HandByBeh(int histology, const char* behavior, char* flags);
};

#endif  // ICD_ENGINE_TCONVERT_H
