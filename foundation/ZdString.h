// ZdString: the library's owned, growable, NUL-terminated single-byte string,
// and the free functions on plain C strings that the library uses.
//
// Guarantees:
// - The buffer is never null once constructed; length < capacity always.
// - No operation reads or writes outside the buffer, whatever its
//   arguments: every argument is checked before anything changes, and a
//   misuse raises ZdException (module "ZdString") with the string unchanged.
// - Texts that point into the string's own buffer are safe arguments.
// - Growth is geometric within limits (block size 32, growth cap 1024), so
//   repeated small appends rarely reallocate.
#pragma once

#include <concepts>
#include <cstdint>

enum ZdStringManipulator { ZdStrClear = 0, ZdStrEndl = 1 };

class ZdString {
 public:
  ZdString(const char* text = nullptr);
  ZdString(const ZdString& other);
  virtual ~ZdString();
  virtual ZdString* Clone() const { return new ZdString(*this); }

  ZdString& operator=(const ZdString& other);
  ZdString& operator=(const char* text);

  bool operator==(const ZdString& other) const;
  bool operator==(const char* text) const;

  // Read access to 0 .. length-1; writable access to 0 .. length (the
  // terminator's slot, so callers can cut the string).  Templates so that
  // any integer index beats the built-in subscript of the C-string view.
  template <std::integral Index>
  char operator[](Index index) const {
    return buffer_[CheckedIndex(static_cast<int64_t>(index), static_cast<int64_t>(GetLength()) - 1)];
  }
  template <std::integral Index>
  char& operator[](Index index) {
    return buffer_[CheckedIndex(static_cast<int64_t>(index), GetLength())];
  }

  operator const char*() const { return buffer_; }
  const char* GetCString() const { return buffer_; }
  uint32_t GetLength() const;
  bool GetIsEmpty() const { return buffer_[0] == '\0'; }
  uint32_t GetFreeSpace() const { return capacity_ - GetLength() - 1; }
  uint32_t GetCapacity() const { return capacity_; }
  ZdString& Clear();

  ZdString& Append(const char* text);
  ZdString& Append(const ZdString& other);
  ZdString& Append(char c);
  ZdString& Append(short value);
  ZdString& Append(int value);
  ZdString& Append(long value);
  ZdString& Append(unsigned short value);
  ZdString& Append(unsigned int value);
  ZdString& Append(unsigned long value);
  ZdString& Append(double value);

  ZdString& operator+=(const ZdString& other) { return Append(other); }
  ZdString& operator+=(const char* text) { return Append(text); }
  ZdString& operator+=(char c) { return Append(c); }
  ZdString& operator+=(short value) { return Append(value); }

  ZdString& operator<<(ZdStringManipulator manipulator);
  ZdString& operator<<(const ZdString& other) { return Append(other); }
  ZdString& operator<<(const char* text) { return Append(text); }
  ZdString& operator<<(bool value) { return Append(value ? "true" : "false"); }
  ZdString& operator<<(char c) { return Append(c); }
  ZdString& operator<<(short value) { return Append(value); }
  ZdString& operator<<(int value) { return Append(value); }
  ZdString& operator<<(long value) { return Append(value); }
  ZdString& operator<<(unsigned short value) { return Append(value); }
  ZdString& operator<<(unsigned int value) { return Append(value); }
  ZdString& operator<<(unsigned long value) { return Append(value); }
  ZdString& operator<<(double value) { return Append(value); }

  bool BeginsWith(const char* text) const;
  bool EndsWith(const char* text) const;
  bool EndsWith(char c) const;
  // Position (from the start of the string) of the first occurrence of
  // `text` at or after `start`, or of the last one when `last` is set; -1
  // when absent.
  int32_t Find(const char* text, uint32_t start = 0, bool last = false) const;
  int32_t Find(char c, uint32_t start = 0, bool last = false) const;
  int32_t Find(const ZdString& other, uint32_t start = 0, bool last = false) const;

  ZdString& copy(const char* text);
  ZdString& Insert(const char* text, uint32_t pos);
  ZdString& Remove(uint32_t start, uint32_t count);
  ZdString& Truncate(uint32_t length);
  // `count` < 0 takes the rest of the string.
  ZdString GetSubstring(uint32_t start, int32_t count) const;
  // Replaces the first (or every) occurrence of `find`; replaced text is
  // never searched again.  An empty `find` is rejected.
  ZdString& Replace(const char* find, const char* with, bool all = false);
  ZdString& Deblank();
  ZdString& ToUpper();
  // Gives the string room for `size` bytes (capacity a multiple of the block
  // size, strictly above `size`); keeps the text when `keep` is set.
  ZdString& Reallocate(uint32_t size, bool keep);

  static constexpr uint32_t kGrowthCap = 1024;

 private:
  void Init(uint32_t size);
  // `index` when 0 <= index <= highest (as signed numbers), else raises.
  static uint32_t CheckedIndex(int64_t index, int64_t highest);
  bool Owns(const char* text) const;
  // Appends `count` bytes that do not lie in this string's buffer.
  ZdString& AppendBytes(const char* bytes, uint32_t count);
  ZdString& AppendNumber(const char* function, const char* format, ...);

  char* buffer_ = nullptr;
  uint32_t block_size_ = 32;
  uint32_t capacity_ = 0;
};

// Replaces the owned block at *destination by a copy of `text` with `spare`
// bytes of room; a null text gives the empty string.  Nothing happens when
// *destination already is `text`.
void ZdCopyString(char** destination, const char* text, uint16_t spare = 0);

// Strips blanks (bytes whose signed value is at most 32: control bytes, the
// space and 0x80..0xFF) in place; returns `text`.
char* ZdDeblank(char* text, bool leading = true, bool trailing = true);

// Inserts `text` (without its terminator) before `position`, moving the rest
// right; the caller guarantees the room.
void ZdInsertString(char* position, const char* text);

// Moves `text` right by `count` and fills the gap with `c`; the caller
// guarantees the room.  A count <= 0 does nothing.
void ZdInsertChars(char* text, char c, int16_t count);
