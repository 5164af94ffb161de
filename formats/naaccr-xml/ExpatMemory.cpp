#include "formats/naaccr-xml/ExpatMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/InputLimits.h"

namespace {

thread_local ExpatMemory* tCharged = nullptr;

// Each block starts with a head naming the memory it is counted in.
struct alignas(std::max_align_t) BlockHead {
  ExpatMemory* memory;
  std::size_t size;
};

BlockHead* HeadOf(void* data) { return static_cast<BlockHead*>(data) - 1; }

}  // namespace

// The parser's allocation calls.
struct ExpatBlocks {
  // False, and the memory marked as refused, when taking size bytes for
  // freed ones would pass the limit.
  static bool MayTake(ExpatMemory* memory, std::size_t freed, std::size_t size) {
    if (memory == nullptr || memory->held_ - freed + size <= limits::kMostXmlParserMemory) return true;
    memory->refused_ = true;
    return false;
  }

  static void* New(ExpatMemory* memory, std::size_t size) {
    void* block = ::operator new(sizeof(BlockHead) + size, std::nothrow);
    if (block == nullptr) return nullptr;
    ::new (block) BlockHead{memory, size};
    if (memory != nullptr) memory->held_ += size;
    return static_cast<BlockHead*>(block) + 1;
  }

  static void Free(void* data) {
    if (data == nullptr) return;
    BlockHead* head = HeadOf(data);
    if (head->memory != nullptr) head->memory->held_ -= head->size;
    ::operator delete(head);
  }

  static void* Allocate(std::size_t size) { return MayTake(tCharged, 0, size) ? New(tCharged, size) : nullptr; }

  // As realloc: on failure the old block stays as it was.
  static void* Reallocate(void* data, std::size_t size) {
    if (data == nullptr) return Allocate(size);
    BlockHead* head = HeadOf(data);
    if (!MayTake(head->memory, head->size, size)) return nullptr;
    void* moved = New(head->memory, size);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, data, std::min(size, head->size));
    Free(data);
    return moved;
  }
};

const XML_Memory_Handling_Suite kCountedExpatMemory = {&ExpatBlocks::Allocate, &ExpatBlocks::Reallocate,
                                                       &ExpatBlocks::Free};

ExpatMemory::ChargedTo::ChargedTo(ExpatMemory& memory) : previous_(tCharged) { tCharged = &memory; }
ExpatMemory::ChargedTo::~ChargedTo() { tCharged = previous_; }
