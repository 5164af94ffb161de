/*
 * Asks the engine before touching a slot, so a call that raises leaves the cache as it was.
 */
#include "batch/ConversionCache.h"

#include "engine/TConvert.h"

ConversionCache::ConversionCache() : slots_(std::make_unique<Slot[]>(kSlots)) {}

void ConversionCache::AskEngine(std::uint64_t codes, const char* site, const char* histology, const char* behavior,
                                char* newHistology, char* newBehavior, char* flags) {
  TConvert::Convert(site, histology, behavior, newHistology, newBehavior, flags);
  Slot* pair = &slots_[PairOf(codes, behavior[0])];
  // Skipped when the first slot already holds this combination, or both places would hold it and
  // the other answer be lost.
  if (!pair[0].Holds(codes, behavior[0])) pair[1] = pair[0];
  Slot& slot = pair[0];
  slot.codes = codes;
  slot.behavior = behavior[0];
  slot.used = true;
  std::memcpy(slot.answer, newHistology, 4);
  slot.answer[4] = newBehavior[0];
  std::memcpy(slot.answer + 5, flags, 4);
}
