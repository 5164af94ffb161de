/*
 * Decides whether a name may serve as a registry's own flags item, from its characters and the
 * table of used items.
 */
#include "formats/naaccr-xml/NaaccrItems.h"

#include <algorithm>

namespace naaccr {

namespace {

// Plain ASCII ranges, so the answer does not depend on the locale.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsUsableFlagsItem(std::string_view id) {
  if (id.empty() || !IsLetter(id[0])) return false;
  if (!std::all_of(id.begin(), id.end(), [](char c) { return IsLetter(c) || IsDigit(c); })) return false;
  return std::none_of(std::begin(kUsedItems), std::end(kUsedItems), [&](const NaaccrItem& item) { return id == item.id; });
}

}  // namespace naaccr
