// ConversionCache: gives the same answers as TConvert::Convert, remembering
// them per distinct code combination.
//
// The engine is a pure function of the site's four characters, the
// histology's four and the behavior's first character (it keeps no state and
// reads only those and its constant tables), and registry files repeat the
// same few thousand combinations millions of times. Each answer is therefore
// computed once by the engine and then copied. A call whose output buffers
// do not hold texts of the required lengths always goes to the engine, so its
// error is raised exactly as the engine raises it.
#ifndef ICD_BATCH_CONVERSIONCACHE_H
#define ICD_BATCH_CONVERSIONCACHE_H

#include <cstdint>
#include <memory>

class ConversionCache {
 public:
  ConversionCache();

  // site and histology are buffers of 5 bytes and behavior one of 2, each
  // ending in a terminator (a NUL earlier in them makes a shorter text, as the
  // engine sees it). The outputs are the engine's: texts of 4, 1 and 4
  // characters on entry, in buffers one byte longer.
  void Convert(const char* site, const char* histology, const char* behavior, char* newHistology,
               char* newBehavior, char* flags);

 private:
  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;

  struct Slot {
    std::uint64_t codes = 0;  // site and histology bytes
    char behavior = 0;
    bool used = false;
    char answer[9] = {};  // new histology, new behavior, flags
  };

  std::unique_ptr<Slot[]> slots_;
};

#endif  // ICD_BATCH_CONVERSIONCACHE_H
