// Small NAACCR XML documents for the tests: a document template whose changed
// item texts are written "{old|new}", so that one text gives both the input
// (old texts) and the expected output (new texts), every other byte shared.
#ifndef ICD_TESTS_FORMATS_NAACCRXMLFIXTURES_H
#define ICD_TESTS_FORMATS_NAACCRXMLFIXTURES_H

#include <string>

// side 0: the text before "|" in each "{...|...}"; side 1: the text after it.
inline std::string Side(const std::string& text, int side) {
  std::string result;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find('{', at);
    if (open == std::string::npos) break;
    const std::size_t bar = text.find('|', open);
    const std::size_t close = text.find('}', bar);
    result += text.substr(at, open - at);
    result += side == 0 ? text.substr(open + 1, bar - open - 1) : text.substr(bar + 1, close - bar - 1);
    at = close + 1;
  }
  return result + text.substr(at);
}
inline std::string Before(const std::string& text) { return Side(text, 0); }
inline std::string After(const std::string& text) { return Side(text, 1); }

inline std::string Item(const std::string& id, const std::string& value) {
  return "<Item naaccrId=\"" + id + "\">" + value + "</Item>";
}

// A document of one Patient holding the given Tumor items (each on its own
// line, indented as NAACCR writers indent them).
inline std::string OneTumor(const std::string& tumorItems, const std::string& patientItems =
                                                             "    " "<Item naaccrId=\"patientIdNumber\">00000001</Item>\n") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<NaaccrData baseDictionaryUri=\"http://naaccr.org/naaccrxml/naaccr-dictionary-180.xml\" recordType=\"I\" "
         "specificationVersion=\"1.3\" xmlns=\"http://naaccr.org/naaccrxml\">\n"
         "  <Patient>\n" +
         patientItems + "    <Tumor>\n" + tumorItems + "    </Tumor>\n  </Patient>\n</NaaccrData>\n";
}

// One Tumor item line: six blanks of indentation, the item, a line end.
inline std::string Line(const std::string& id, const std::string& value) { return "      " + Item(id, value) + "\n"; }

#endif  // ICD_TESTS_FORMATS_NAACCRXMLFIXTURES_H
