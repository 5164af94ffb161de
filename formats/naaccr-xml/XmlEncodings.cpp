/*
 * Decides by name whether a document's encoding can be kept, and gives Expat a byte table for the
 * kept names it does not read by itself. IsKept and the parser's callback search the same list, so
 * both accept the same spellings. RefuseWideStart goes by the raw first bytes instead of a
 * declared name.
 */
#include "formats/naaccr-xml/XmlEncodings.h"

#include <algorithm>
#include <iterator>

#include "engine/ICDException.h"

namespace xml_encodings {
namespace {

// The characters of bytes 0x80 to 0x9F in windows-1252 (0x81, 0x8D, 0x8F,
// 0x90 and 0x9D stand for none: read as the control character of that number).
constexpr int kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

enum class Table { kParserKnows, kAscii, kLatin1, kWindows1252 };

struct Name {
  const char* name;
  Table table;
};

constexpr Name kNames[] = {
    {"UTF-8", Table::kParserKnows},       {"US-ASCII", Table::kParserKnows}, {"ISO-8859-1", Table::kParserKnows},
    {"ASCII", Table::kAscii},             {"ISO_8859-1", Table::kLatin1},    {"LATIN1", Table::kLatin1},
    {"windows-1252", Table::kWindows1252}, {"Cp1252", Table::kWindows1252},
};

bool SameLetters(std::string_view a, std::string_view b) {
  // Setting bit 0x20 folds letter case: 'C' (0x43) and 'c' (0x63) both compare as 0x63.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

const Name* Find(std::string_view name) {
  const auto found =
      std::find_if(std::begin(kNames), std::end(kNames), [&](const Name& kept) { return SameLetters(name, kept.name); });
  return found == std::end(kNames) ? nullptr : found;
}

// The character of byte in a table; -1 when the byte stands for none.
int CharacterOf(Table table, int byte) {
  if (byte < 0x80) return byte;
  switch (table) {
    case Table::kAscii:
      return -1;
    case Table::kWindows1252:
      // Byte 0x80 takes entry 0, the character 0x20AC; from 0xA0 up the byte is its own character
      // number.
      return byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    default:
      return byte;
  }
}

}  // namespace

const char kReadEncodings[] = "UTF-8, US-ASCII, ISO-8859-1 and windows-1252";

bool IsKept(std::string_view name) { return Find(name) != nullptr; }

void RefuseWideStart(std::string_view start, const char* module) {
  // The lengths are spelled out because a view made from the text alone would end at its first
  // zero byte. A start shorter than an entry never equals it.
  static constexpr std::string_view kWideStarts[] = {
      {"\xfe\xff", 2}, {"\xff\xfe", 2}, {"\0<", 2}, {"<\0", 2}, {"\0\0\0<", kWideStartBytes}};
  if (std::any_of(std::begin(kWideStarts), std::end(kWideStarts),
                  [&](std::string_view wide) { return start.substr(0, wide.size()) == wide; }))
    ThrowICDException("The Input File is written in UTF-16 or UTF-32, which this program cannot keep byte for "
                      "byte; it reads %s.",
                      module, kReadEncodings);
}

int XMLCALL ReadOtherEncoding(void* data, const XML_Char* name, XML_Encoding* info) {
  const Name* kept = Find(name);
  if (kept == nullptr || kept->table == Table::kParserKnows) {
    *static_cast<std::string*>(data) = name;
    return XML_STATUS_ERROR;
  }
  // Expat takes -1 as an invalid byte and lower values as the start of a longer sequence. No entry
  // here is below -1, so convert may stay null.
  for (int byte = 0; byte < 256; ++byte) info->map[byte] = CharacterOf(kept->table, byte);
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

}  // namespace xml_encodings
