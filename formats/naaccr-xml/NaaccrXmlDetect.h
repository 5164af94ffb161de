// LooksLikeNaaccrXml: whether a file is recognisably a NAACCR XML document,
// plain or gzip: its first element is NaaccrData, within its first 64 KB.
// Reads nothing else and never fails: a file that cannot be read is not one,
// and neither is a pipe or a device, which is never opened (what was read
// from it here would be lost to the run).
#ifndef ICD_FORMATS_NAACCRXML_NAACCRXMLDETECT_H
#define ICD_FORMATS_NAACCRXML_NAACCRXMLDETECT_H

bool LooksLikeNaaccrXml(const char* path);

#endif  // ICD_FORMATS_NAACCRXML_NAACCRXMLDETECT_H
