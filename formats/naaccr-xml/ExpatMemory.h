// ExpatMemory: the memory the XML parser takes, counted, and refused beyond
// kMostXmlParserMemory (platform/InputLimits.h).
//
// The parser keeps every distinct element, attribute and namespace-prefix
// name of a document until its end, so a document of many names could make it
// take any amount: a parser made with kCountedExpatMemory takes its memory
// through here instead, and an allocation that would pass the limit fails
// (the parser then stops with "out of memory", and Refused() tells why).
//
// The parser's allocation calls carry no context: while a ChargedTo lives,
// the blocks a parser takes on its thread are counted in its ExpatMemory;
// every block remembers the ExpatMemory it is counted in, so it is given back
// there whenever it is freed or grown.
#ifndef ICD_FORMATS_NAACCRXML_EXPATMEMORY_H
#define ICD_FORMATS_NAACCRXML_EXPATMEMORY_H

#include <expat.h>

#include <cstddef>

class ExpatMemory {
 public:
  std::size_t Held() const { return held_; }
  bool Refused() const { return refused_; }

  // While it lives, new blocks on this thread are counted in memory.
  class ChargedTo {
   public:
    explicit ChargedTo(ExpatMemory& memory);
    ~ChargedTo();
    ChargedTo(const ChargedTo&) = delete;
    ChargedTo& operator=(const ChargedTo&) = delete;

   private:
    ExpatMemory* previous_;
  };

 private:
  friend struct ExpatBlocks;
  std::size_t held_ = 0;
  bool refused_ = false;  // an allocation failed for the limit
};

extern const XML_Memory_Handling_Suite kCountedExpatMemory;

#endif  // ICD_FORMATS_NAACCRXML_EXPATMEMORY_H
