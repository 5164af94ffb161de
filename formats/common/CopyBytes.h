// CopyBytes: copies a piece of bytes the way record writers need it: most
// pieces are a few bytes long (a separator, a code), and those are moved
// with fixed-size loads and stores instead of a call to memcpy, which costs
// more than the copy itself at that size. Longer pieces go to memcpy.
#ifndef ICD_FORMATS_COMMON_COPYBYTES_H
#define ICD_FORMATS_COMMON_COPYBYTES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// Copies count bytes from `from` to `to` (which do not overlap); returns the
// end of what was written.
inline char* CopyBytes(char* to, const char* from, std::size_t count) {
  if (count > 16) {
    std::memcpy(to, from, count);
  } else if (count >= 8) {  // two 8-byte moves, which may overlap
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + count - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + count - 8, &tail, 8);
  } else if (count >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + count - 4, &tail, 4);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
  return to + count;
}

#endif  // ICD_FORMATS_COMMON_COPYBYTES_H
