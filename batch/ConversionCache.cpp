#include "batch/ConversionCache.h"

#include <cstring>

#include "engine/TConvert.h"

namespace {

// True when text is exactly length characters long (checked without a call,
// as it runs for every record).
template <std::size_t length>
bool HoldsLength(const char* text) {
  for (std::size_t i = 0; i < length; ++i)
    if (text[i] == '\0') return false;
  return text[length] == '\0';
}

}  // namespace

ConversionCache::ConversionCache() : slots_(std::make_unique<Slot[]>(kSlots)) {}

void ConversionCache::Convert(const char* site, const char* histology, const char* behavior, char* newHistology,
                              char* newBehavior, char* flags) {
  if (!HoldsLength<4>(newHistology) || !HoldsLength<1>(newBehavior) || !HoldsLength<4>(flags)) {
    TConvert::Convert(site, histology, behavior, newHistology, newBehavior, flags);  // raises
    return;
  }
  std::uint64_t codes;
  std::memcpy(&codes, site, 4);
  std::memcpy(reinterpret_cast<char*>(&codes) + 4, histology, 4);
  const std::uint64_t hash = (codes ^ static_cast<unsigned char>(behavior[0])) * 0x9E3779B97F4A7C15ull;
  Slot& slot = slots_[hash >> (64 - kSlotBits)];
  if (!(slot.used && slot.codes == codes && slot.behavior == behavior[0])) {
    TConvert::Convert(site, histology, behavior, newHistology, newBehavior, flags);
    slot.codes = codes;
    slot.behavior = behavior[0];
    slot.used = true;
    std::memcpy(slot.answer, newHistology, 4);
    slot.answer[4] = newBehavior[0];
    std::memcpy(slot.answer + 5, flags, 4);
    return;
  }
  std::memcpy(newHistology, slot.answer, 4);
  newBehavior[0] = slot.answer[4];
  std::memcpy(flags, slot.answer + 5, 4);
}
