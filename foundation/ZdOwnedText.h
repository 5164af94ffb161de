// ZdOwnedText: an owned NUL-terminated text, or null.
//
// Guarantees: the text is set through ZdCopyString (so it comes from
// ZdAllocate) and released with the object, also when the constructor of the
// object that holds it fails half-way.
#pragma once

class ZdOwnedText {
 public:
  ZdOwnedText() = default;
  ZdOwnedText(const ZdOwnedText&) = delete;
  ZdOwnedText& operator=(const ZdOwnedText&) = delete;
  ~ZdOwnedText() { Reset(); }

  const char* Get() const { return text_; }
  char* Get() { return text_; }
  // Stores a copy of `text` (null gives the empty text); nothing happens when
  // `text` is the stored pointer.
  void Set(const char* text);
  void Reset() {
    delete[] text_;
    text_ = nullptr;
  }

 private:
  char* text_ = nullptr;
};
