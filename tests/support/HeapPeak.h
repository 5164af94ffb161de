// HeapPeak: the most heap memory a test's code held at once, for tests that
// show a run's memory stays within a bound whatever the size of its input.
//
// Linking HeapPeak.cpp into a test program replaces the global operator new
// and delete (plain and array, throwing and not) with ones that count the
// bytes held; memory taken by malloc itself, or by new with an alignment
// larger than the usual one, is not counted. The XML parser's memory comes
// through operator new, so it is counted.
#ifndef ICD_TESTS_SUPPORT_HEAPPEAK_H
#define ICD_TESTS_SUPPORT_HEAPPEAK_H

#include <cstddef>

namespace heap_peak {

// Starts counting from the bytes held now.
void Reset();
// The most bytes held at once since the last Reset, beyond those held then.
std::size_t Peak();

}  // namespace heap_peak

#endif  // ICD_TESTS_SUPPORT_HEAPPEAK_H
