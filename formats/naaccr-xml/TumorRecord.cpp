/*
 * Gathers an item's text from the pieces the parser delivers and names a Tumor for messages.
 * Collect continues from the counts left by the previous piece, so Clear must come between two
 * uses of an item.
 */
#include "formats/naaccr-xml/TumorRecord.h"

#include <cstring>

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// In UTF-8 the bytes after a character's first have 10 as their top bits: of C3 A9, only A9
// continues.
bool ContinuesCharacter(unsigned char byte) { return (byte & 0xc0) == 0x80; }

}  // namespace

void WatchedItem::Collect(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const bool continues = ContinuesCharacter(byte);
    if (!continues) ++length;
    // Bytes up to the end of the last character kept (the parser hands over
    // whole characters, so a kept one never loses its last bytes).
    if (length > kKeptCharacters || writtenSize == sizeof written) continue;
    // C3 A9 31 gives the text "?1" with length 2, and three written bytes. A 33rd character is
    // counted but not kept.
    written[writtenSize++] = bytes[i];
    if (!continues) text[length - 1] = byte < 0x80 ? bytes[i] : '?';
  }
}

void WatchedItem::Clear() {
  present = change = emptyTag = false;
  line = column = 0;
  length = writtenSize = 0;
  newText.clear();
  tagStart = contentBegin = contentEnd = end = 0;
}

std::string TumorRecord::Whereabouts() const {
  std::string where = "patient ";
  if (!patientItems.empty() && patientItems[0].present) {
    where += Quoted(patientItems[0].Text());
  } else {
    where += "number " + std::to_string(patientNumber) + " in the file";
  }
  // Tumors are numbered from 1, so 0 means there is none to name.
  if (tumorNumber == 0) return where;
  where += ", tumor ";
  if (!items.empty() && items[0].present) {
    where += Quoted(items[0].Text());
  } else {
    where += "number " + std::to_string(tumorNumber) + " of the patient";
  }
  return where;
}
