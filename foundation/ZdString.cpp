/*
 * Implements a growable NUL-terminated text and the C-string helpers it rests on. The length is
 * not stored but measured with strlen when needed, so a NUL byte ends the text, and the length
 * must stay below capacity_. Assignments go through copy and appends through AppendBytes; when
 * room is short, copy gets a block from ZdCopyString and the others from Reallocate. Either step
 * frees the old block, so pointers into the text do not survive growth, and Append and Insert
 * first copy a text that lies in their own buffer.
 */
#include "ZdString.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ZdException.h"

namespace {

constexpr const char* kModule = "ZdString";
// The largest capacity a string may reach: ZdAllocate takes signed sizes.
constexpr uint64_t kMaxCapacity = 0x7FFFFFFF;

uint32_t LengthOf(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

}  // namespace

// ---- construction and assignment -------------------------------------------------

ZdString::ZdString(const char* text) {
  Init(32);
  if (text != nullptr) copy(text);
}

ZdString::ZdString(const ZdString& other) {
  Init(32);
  copy(other.buffer_);
}

ZdString::~ZdString() { delete[] buffer_; }

// The size becomes both the first capacity and block_size_, the unit that Reallocate rounds to;
// with 32, the longest text that fits without growing has 31 bytes.
void ZdString::Init(uint32_t size) {
  ZdCallPath("Init()", kModule, [&] {
    buffer_ = nullptr;
    buffer_ = ZdAllocate(static_cast<int32_t>(size));
    block_size_ = size;
    capacity_ = size;
  });
}

ZdString& ZdString::operator=(const ZdString& other) {
  if (this != &other) copy(other.buffer_);
  return *this;
}

ZdString& ZdString::operator=(const char* text) {
  if (text != buffer_) copy(text);
  return *this;
}

bool ZdString::operator==(const ZdString& other) const { return std::strcmp(buffer_, other.buffer_) == 0; }

bool ZdString::operator==(const char* text) const { return text != nullptr && std::strcmp(buffer_, text) == 0; }

uint32_t ZdString::CheckedIndex(int64_t index, int64_t highest) {
  if (index < 0 || index > highest) ThrowZdException("Invalid index to ZdString element", kModule);
  return static_cast<uint32_t>(index);
}

uint32_t ZdString::GetLength() const { return LengthOf(buffer_); }

ZdString& ZdString::Clear() {
  buffer_[0] = '\0';
  return *this;
}

bool ZdString::Owns(const char* text) const { return text >= buffer_ && text < buffer_ + capacity_; }

ZdString& ZdString::copy(const char* text) {
  return ZdCallPath("copy()", kModule, [&]() -> ZdString& {
    if (text == nullptr) return Clear();
    uint32_t length = LengthOf(text);
    if (length < capacity_) {
      std::memmove(buffer_, text, length + 1);  // the text may lie inside the buffer
      return *this;
    }
    // A text that is part of this one never gets here, because its length is below capacity_. For
    // 40 bytes and a block size of 32, ZdCopyString allocates 40 + 32 + 1 bytes and capacity_
    // becomes 72.
    if (length + uint64_t{block_size_} > kMaxCapacity) ThrowZdException("String too long", kModule);
    ZdCopyString(&buffer_, text, static_cast<uint16_t>(block_size_));
    capacity_ = length + block_size_;
    return *this;
  });
}

// ---- capacity --------------------------------------------------------------------

ZdString& ZdString::Reallocate(uint32_t size, bool keep) {
  return ZdCallPath("Reallocate()", kModule, [&]() -> ZdString& {
    // The result is strictly above size, which leaves room for the terminator: with blocks of 32,
    // size 31 gives 32 and size 32 gives 64.
    uint64_t capacity = (uint64_t{size} / block_size_ + 1) * block_size_;
    if (capacity > kMaxCapacity) ThrowZdException("String too long", kModule);
    uint32_t length = GetLength();
    if (length + 1 < capacity) {
      char* block = ZdAllocate(static_cast<int32_t>(capacity));
      // Without keep the new block does not get the old text, so the caller must write a text and
      // its terminator next.
      if (keep) std::memcpy(block, buffer_, length + 1);
      delete[] buffer_;
      buffer_ = block;
      capacity_ = static_cast<uint32_t>(capacity);
    } else if (!keep) {
      // The block already holds `capacity` bytes; without the text the
      // smaller capacity keeps length < capacity.
      Clear();
      capacity_ = static_cast<uint32_t>(capacity);
    }
    // With the text kept and no room to shrink, the capacity stays: it must
    // never fall to the length or below.
    return *this;
  });
}

// ---- appending -------------------------------------------------------------------

ZdString& ZdString::Append(const char* text) {
  return ZdCallPath("Append(char *)", kModule, [&]() -> ZdString& {
    if (text == nullptr) ThrowZdException("Invalid string (null) passed to Append", kModule);
    // Growing would free the block that text points into, so it is copied first.
    if (Owns(text)) {
      ZdString own_text(text);
      return AppendBytes(own_text.buffer_, own_text.GetLength());
    }
    return AppendBytes(text, LengthOf(text));
  });
}

ZdString& ZdString::AppendBytes(const char* bytes, uint32_t count) {
  uint32_t length = GetLength();
  if (capacity_ - length - 1 < count) {
    // Growth is the larger of the current capacity and 1.5 times the added bytes, with the
    // doubling and the extra half each limited by kGrowthCap. Below that cap, capacity 32 and 100
    // new bytes give max(32, 150) = 150, so 182 is wanted and Reallocate with blocks of 32 makes
    // it 192. The growth is never less than count, so one step is enough.
    uint64_t grow = std::max<uint64_t>(std::min(capacity_, kGrowthCap),
                                       uint64_t{count} + std::min(count / 2, kGrowthCap));
    uint64_t wanted = capacity_ + grow;
    if (wanted > kMaxCapacity) ThrowZdException("String too long", kModule);
    Reallocate(static_cast<uint32_t>(wanted), true);
  }
  std::memcpy(buffer_ + length, bytes, count);
  buffer_[length + count] = '\0';
  return *this;
}

ZdString& ZdString::Append(const ZdString& other) {
  if (&other == this) return *this;
  return Append(other.buffer_);
}

ZdString& ZdString::Append(char c) {
  const char text[2] = {c, '\0'};
  return Append(text);
}

ZdString& ZdString::AppendNumber(const char* function, const char* format, ...) {
  // Holds the longest %lf result, which is 317 characters: a sign, 309 digits, the point and six
  // decimals.
  char text[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return ZdCallPath(function, kModule, [&]() -> ZdString& { return Append(ZdDeblank(text, true, true)); });
}

ZdString& ZdString::Append(short value) { return AppendNumber("Append(short)", "%-d", value); }
ZdString& ZdString::Append(int value) { return AppendNumber("Append(int)", "%-d", value); }
ZdString& ZdString::Append(long value) { return AppendNumber("Append(long)", "%-ld", value); }
ZdString& ZdString::Append(unsigned short value) { return AppendNumber("Append(unsigned short)", "%-hu", value); }
ZdString& ZdString::Append(unsigned int value) { return AppendNumber("Append(unsigned int)", "%-u", value); }
ZdString& ZdString::Append(unsigned long value) { return AppendNumber("Append(unsigned long)", "%-lu", value); }
ZdString& ZdString::Append(double value) { return AppendNumber("Append(double)", "%-lf", value); }

ZdString& ZdString::operator<<(ZdStringManipulator manipulator) {
  if (manipulator == ZdStrClear) return Clear();
  if (manipulator == ZdStrEndl) return Append("\r\n");
  return *this;
}

// ---- searching -------------------------------------------------------------------

bool ZdString::BeginsWith(const char* text) const {
  return ZdCallPath("BeginsWith()", kModule, [&] {
    if (text == nullptr) ThrowZdException("Invalid parameter in BeginsWith()", kModule);
    return std::strncmp(buffer_, text, LengthOf(text)) == 0;
  });
}

bool ZdString::EndsWith(const char* text) const {
  return ZdCallPath("EndsWith()", kModule, [&] {
    if (text == nullptr) ThrowZdException("Invalid parameter in EndsWith()", kModule);
    uint32_t length = GetLength();
    uint32_t tail = LengthOf(text);
    // The length test comes first, since a longer tail would put the address before the buffer. An
    // empty text matches every string.
    return tail <= length && std::memcmp(buffer_ + length - tail, text, tail) == 0;
  });
}

bool ZdString::EndsWith(char c) const {
  const char text[2] = {c, '\0'};
  return EndsWith(text);
}

int32_t ZdString::Find(const char* text, uint32_t start, bool last) const {
  return ZdCallPath("Find()", kModule, [&]() -> int32_t {
    if (text == nullptr) ThrowZdException("Invalid parameter (null) passed to Find()", kModule);
    uint32_t length = GetLength();
    if (start > length) ThrowZdException("Start position is longer than string", kModule);
    if (*text == '\0') return static_cast<int32_t>(last ? length : start);
    const char* hit = std::strstr(buffer_ + start, text);
    if (hit == nullptr) return -1;
    if (last) {
      // The search restarts one byte after each hit, so overlapping matches count: the last "aa"
      // in "aaaa" is at 2.
      for (const char* next = std::strstr(hit + 1, text); next != nullptr; next = std::strstr(next + 1, text))
        hit = next;
    }
    return static_cast<int32_t>(hit - buffer_);
  });
}

int32_t ZdString::Find(char c, uint32_t start, bool last) const {
  const char text[2] = {c, '\0'};
  return Find(text, start, last);
}

int32_t ZdString::Find(const ZdString& other, uint32_t start, bool last) const {
  return Find(other.buffer_, start, last);
}

// ---- changing --------------------------------------------------------------------

ZdString& ZdString::Insert(const char* text, uint32_t pos) {
  return ZdCallPath("Insert()", kModule, [&]() -> ZdString& {
    if (text == nullptr) ThrowZdException("Invalid string (null) passed to Insert", kModule);
    uint32_t length = GetLength();
    if (pos > length) ThrowZdException("Invalid Insert past end of string", kModule);
    // The temporary copy lives until the inner Insert returns, and it lies outside the buffer, so
    // the recursion goes one level deep.
    if (Owns(text)) return Insert(ZdString(text).buffer_, pos);
    uint32_t added = LengthOf(text);
    if (capacity_ - length - 1 < added) {
      if (uint64_t{capacity_} + added > kMaxCapacity) ThrowZdException("String too long", kModule);
      Reallocate(capacity_ + added, true);
    }
    ZdInsertString(buffer_ + pos, text);
    return *this;
  });
}

ZdString& ZdString::Remove(uint32_t start, uint32_t count) {
  return ZdCallPath("Remove()", kModule, [&]() -> ZdString& {
    uint32_t length = GetLength();
    // Adding in 64 bits keeps a huge count from wrapping round to a small sum.
    if (uint64_t{start} + count > length) ThrowZdException("Invalid parameter passed to Remove()", kModule);
    // The moved bytes include the terminator: removing 2 from index 1 of "abcdef" shifts 4 bytes
    // and leaves "adef".
    if (count > 0) std::memmove(buffer_ + start, buffer_ + start + count, length - start - count + 1);
    return *this;
  });
}

ZdString& ZdString::Truncate(uint32_t length) {
  return ZdCallPath("Truncate()", kModule, [&]() -> ZdString& {
    if (length > GetLength()) ThrowZdException("Invalid parameter passed to Truncate()", kModule);
    buffer_[length] = '\0';
    return *this;
  });
}

ZdString ZdString::GetSubstring(uint32_t start, int32_t count) const {
  return ZdCallPath("GetSubstring()", kModule, [&] {
    uint32_t length = GetLength();
    // A negative count means the rest from start; a start equal to the length gives an empty
    // result.
    if (start > length || (count >= 0 && uint64_t{start} + static_cast<uint32_t>(count) > length))
      ThrowZdException("Invalid parameter passed to GetSubstring()", kModule);
    uint32_t taken = count < 0 ? length - start : static_cast<uint32_t>(count);
    ZdString result;
    result.Reallocate(taken, false);
    std::memcpy(result.buffer_, buffer_ + start, taken);
    result.buffer_[taken] = '\0';
    return result;
  });
}

ZdString& ZdString::Replace(const char* find, const char* with, bool all) {
  return ZdCallPath("Replace()", kModule, [&]() -> ZdString& {
    if (find == nullptr || with == nullptr || *find == '\0')
      ThrowZdException("Invalid parameter passed to Replace()", kModule);
    ZdString with_copy(with);  // `with` may point into this string
    uint32_t find_length = LengthOf(find);
    // The outcome is built apart, so hit and rest keep pointing into an unchanged buffer until the
    // loop is done.
    ZdString result;
    const char* rest = buffer_;
    for (const char* hit = std::strstr(rest, find); hit != nullptr; hit = std::strstr(rest, find)) {
      result.AppendBytes(rest, static_cast<uint32_t>(hit - rest));
      result.Append(with_copy.buffer_);
      // Searching goes on after the match in the old text, so inserted text is not searched again:
      // replacing "a" by "aa" turns "aba" into "aabaa" and ends.
      rest = hit + find_length;
      if (!all) break;
    }
    result.Append(rest);
    uint32_t result_length = result.GetLength();
    if (result_length >= capacity_) Reallocate(result_length, false);
    std::memcpy(buffer_, result.buffer_, result_length + 1);
    return *this;
  });
}

ZdString& ZdString::Deblank() {
  ZdDeblank(buffer_, true, true);
  return *this;
}

ZdString& ZdString::ToUpper() {
  // toupper is defined for unsigned char values and EOF only, so bytes above 127 must not reach it
  // as negative numbers.
  for (char* p = buffer_; *p != '\0'; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return *this;
}

// ---- free functions --------------------------------------------------------------

void ZdCopyString(char** destination, const char* text, uint16_t spare) {
  ZdCallPath("ZdCopyString", "ZdAlloc", [&] {
    if (destination == nullptr) ThrowZdException("Invalid destination pointer", "ZdAlloc");
    // This also covers null for null, which leaves the destination null; otherwise a new block is
    // made, with spare bytes beyond the text.
    if (*destination == text) return;
    uint64_t length = text == nullptr ? 0 : std::strlen(text);
    if (length + spare + 1 > kMaxCapacity) ThrowZdException("String too long", "ZdAlloc");
    // The new block is filled before the old one goes, so a text that lies
    // inside the old block is still readable while it is copied.
    char* block = ZdAllocate(static_cast<int32_t>(length + spare + 1));
    if (text != nullptr) std::memcpy(block, text, length + 1);
    delete[] *destination;
    *destination = block;
  });
}

char* ZdDeblank(char* text, bool leading, bool trailing) {
  if (text == nullptr) ThrowZdException("Invalid (null) pointer passed to ZdDeblank", "ZdDeblank");
  // Control bytes count as blank, and so do bytes 128 to 255, which are negative as signed char.
  auto blank = [](char c) { return static_cast<signed char>(c) <= 32; };
  size_t length = std::strlen(text);
  if (trailing) {
    while (length > 0 && blank(text[length - 1])) --length;
    text[length] = '\0';
  }
  if (leading) {
    size_t first = 0;
    while (first < length && blank(text[first])) ++first;
    // Shifting the text down keeps the returned pointer equal to text, so the start of an owned
    // block can still be given to delete[].
    if (first > 0) std::memmove(text, text + first, length - first + 1);
  }
  return text;
}

void ZdInsertString(char* position, const char* text) {
  size_t added = std::strlen(text);
  // The tail with its terminator moves first, or the new bytes would overwrite it: "bc" put before
  // the "d" of "ad" gives "abcd". The caller must provide the room, and text must not lie in the
  // part that moves.
  std::memmove(position + added, position, std::strlen(position) + 1);
  std::memcpy(position, text, added);
}

void ZdInsertChars(char* text, char c, int16_t count) {
  if (count <= 0) return;
  // The characters go in front of the text, and the block needs count spare bytes after the
  // terminator.
  std::memmove(text + count, text, std::strlen(text) + 1);
  std::memset(text, c, static_cast<size_t>(count));
}
