// ConversionCache: gives the same answers as TConvert::Convert, remembering
// them per distinct code combination.
//
// The engine is a pure function of the site's four characters, the
// histology's four and the behavior's first character (it keeps no state and
// reads only those and its constant tables), and registry files repeat the
// same few thousand combinations millions of times. Each answer is therefore
// computed once by the engine and then copied. The memory is two-way: each
// combination has two places, so two frequent combinations that hash alike
// do not put each other out on every record. A call whose output buffers
// do not hold texts of the required lengths always goes to the engine, so its
// error is raised exactly as the engine raises it.
#ifndef ICD_BATCH_CONVERSIONCACHE_H
#define ICD_BATCH_CONVERSIONCACHE_H

#include <cstdint>
#include <cstring>
#include <memory>

class ConversionCache {
 public:
  ConversionCache();

  // site and histology are buffers of 5 bytes and behavior one of 2, each
  // ending in a terminator (a NUL earlier in them makes a shorter text, as the
  // engine sees it). The outputs are the engine's: texts of 4, 1 and 4
  // characters on entry, in buffers one byte longer.
  void Convert(const char* site, const char* histology, const char* behavior, char* newHistology,
               char* newBehavior, char* flags) {
    std::uint64_t codes;
    std::memcpy(&codes, site, 4);
    std::memcpy(reinterpret_cast<char*>(&codes) + 4, histology, 4);
    const Slot* pair = &slots_[PairOf(codes, behavior[0])];
    const Slot* slot = pair[0].Holds(codes, behavior[0]) ? &pair[0] : &pair[1];
    if (slot->Holds(codes, behavior[0]) && HoldsFour(newHistology) && HoldsOne(newBehavior) && HoldsFour(flags)) {
      std::memcpy(newHistology, slot->answer, 4);
      newBehavior[0] = slot->answer[4];
      std::memcpy(flags, slot->answer + 5, 4);
      return;
    }
    AskEngine(codes, site, histology, behavior, newHistology, newBehavior, flags);
  }

 private:
  // True when text is exactly 4 characters long (one word test, no loop: it
  // runs for every record).
  static bool HoldsFour(const char* text) {
    std::uint32_t word;
    std::memcpy(&word, text, 4);
    const bool zeroByte = ((word - 0x01010101u) & ~word & 0x80808080u) != 0;
    return !zeroByte && text[4] == '\0';
  }
  static bool HoldsOne(const char* text) { return text[0] != '\0' && text[1] == '\0'; }

  // The first of the two slots a combination may be kept in.
  static std::size_t PairOf(std::uint64_t codes, char behavior) {
    const std::uint64_t hash = (codes ^ static_cast<unsigned char>(behavior)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(hash >> (64 - kSlotBits)) & ~std::size_t{1};
  }

  // Calls the engine (which raises on outputs of wrong lengths) and remembers
  // its answer in the first slot of the pair, the pair's other answer moving
  // to the second: of two, the one asked most lately stays.
  void AskEngine(std::uint64_t codes, const char* site, const char* histology, const char* behavior,
                 char* newHistology, char* newBehavior, char* flags);

  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

  struct Slot {
    std::uint64_t codes = 0;  // site and histology bytes
    char behavior = 0;
    bool used = false;
    char answer[9] = {};  // new histology, new behavior, flags

    bool Holds(std::uint64_t c, char b) const { return used && codes == c && behavior == b; }
  };

  std::unique_ptr<Slot[]> slots_;
};

#endif  // ICD_BATCH_CONVERSIONCACHE_H
