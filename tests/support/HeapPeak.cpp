/*
 * Counts the bytes requested through new and not yet deleted, and keeps the highest total reached.
 * The forms of new lead to Take and the forms of delete to Give, which share atomic counters, so
 * allocations on different threads add up. Reset sets the base that Peak subtracts.
 */
#include "HeapPeak.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> gHeld{0};
std::atomic<std::size_t> gPeak{0};
std::atomic<std::size_t> gBase{0};

// Each block starts with its size, in a head that keeps the usual alignment.
struct alignas(std::max_align_t) Head {
  std::size_t size;
};

void* Take(std::size_t size) noexcept {
  void* block = std::malloc(sizeof(Head) + size);
  if (block == nullptr) return nullptr;
  static_cast<Head*>(block)->size = size;
  const std::size_t held = gHeld.fetch_add(size) + size;
  std::size_t peak = gPeak.load();
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread's
  // mark is at least as high.
  while (held > peak && !gPeak.compare_exchange_weak(peak, held)) {
  }
  return static_cast<Head*>(block) + 1;
}

void* TakeOrThrow(std::size_t size) {
  void* block = Take(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void Give(void* data) noexcept {
  if (data == nullptr) return;
  // Steps back over the head that Take placed before the data, so only pointers from Take may come
  // here.
  Head* head = static_cast<Head*>(data) - 1;
  gHeld.fetch_sub(head->size);
  std::free(head);
}

}  // namespace

namespace heap_peak {

void Reset() {
  // With 1000 bytes held here and a later high of 1500, Peak gives 500.
  gBase.store(gHeld.load());
  gPeak.store(gBase.load());
}
std::size_t Peak() { return gPeak.load() - gBase.load(); }

}  // namespace heap_peak

void* operator new(std::size_t size) { return TakeOrThrow(size); }
void* operator new[](std::size_t size) { return TakeOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void operator delete(void* data) noexcept { Give(data); }
void operator delete[](void* data) noexcept { Give(data); }
void operator delete(void* data, std::size_t) noexcept { Give(data); }
void operator delete[](void* data, std::size_t) noexcept { Give(data); }
void operator delete(void* data, const std::nothrow_t&) noexcept { Give(data); }
void operator delete[](void* data, const std::nothrow_t&) noexcept { Give(data); }
