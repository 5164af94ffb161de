// LooksLikeNaaccrXml: whether a file is recognisably a NAACCR XML document,
// plain or gzip: its first element is NaaccrData, within its first 64 KB.
// Reads nothing else and never fails: a file that cannot be read is not one,
// and neither is a pipe or a device, which is never opened (what was read
// from it here would be lost to the run).
#ifndef ICD_FORMATS_NAACCRXML_NAACCRXMLDETECT_H
#define ICD_FORMATS_NAACCRXML_NAACCRXMLDETECT_H

#include <string>

bool LooksLikeNaaccrXml(const char* path);

// The same look, saying why a file that plainly is XML or gzip data is not
// recognised: whyNot is empty for a NAACCR XML document and for a file that
// does not look like XML (nor gzip) at all, else what was seen ("it is XML
// whose first element is ...", "it is XML that is not well-formed: ... at
// line 3, column 5", or for gzip data that cannot be unpacked the reason).
struct NaaccrXmlLook {
  bool isNaaccrXml = false;
  bool damagedGzip = false;  // whyNot is then why the gzip data cannot be unpacked
  std::string whyNot;
};
NaaccrXmlLook LookAtNaaccrXml(const char* path);

#endif  // ICD_FORMATS_NAACCRXML_NAACCRXMLDETECT_H
