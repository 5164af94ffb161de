// IoBlockSize: the size of the buffer a reader or writer of files holds for
// one file. A normal build uses the size each class asks for. A fuzzing build
// (ICD_SMALL_IO_BLOCKS, set by the fuzz build's -DICD_FUZZ=ON) uses at most
// 4 KB: the small inputs a fuzzer makes then cross block edges everywhere, and
// a run under the address sanitizer does not map, poison and unmap a
// megabyte-sized buffer for every input (that cost most of each execution).
#ifndef ICD_PLATFORM_TEXT_IOBLOCKSIZE_H
#define ICD_PLATFORM_TEXT_IOBLOCKSIZE_H

#include <cstddef>

constexpr std::size_t IoBlockSize(std::size_t size) {
#ifdef ICD_SMALL_IO_BLOCKS
  return size < 4096 ? size : 4096;
#else
  return size;
#endif
}

#endif  // ICD_PLATFORM_TEXT_IOBLOCKSIZE_H
