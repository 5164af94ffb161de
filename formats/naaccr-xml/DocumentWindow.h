// DocumentWindow: the bytes of a document being rewritten that have not yet
// been passed on to the output, so that a Tumor can be written again from its
// own bytes with only its changed items spliced in.
//
// Bytes are read into the window's end and passed on, in document order, up
// to an offset the rewriter names; the window then forgets them, keeping a
// short look-back for the blanks before the next element. It holds at most
// what the rewriter has not passed on (a Tumor, an unfinished piece of
// markup) and the piece being read: it grows to that and no further, and
// never holds the whole document.
#ifndef ICD_FORMATS_NAACCRXML_DOCUMENTWINDOW_H
#define ICD_FORMATS_NAACCRXML_DOCUMENTWINDOW_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/common/ByteSink.h"

class DocumentWindow {
 public:
  explicit DocumentWindow(ByteSink& output) : out_(output) {}

  // Room for count more bytes after the last one read; Added hands them over.
  char* Space(std::size_t count);
  void Added(std::size_t count) { filled_ += count; }

  // Offsets from the document's first byte.
  std::uint64_t End() const { return start_ + filled_; }    // just after the last byte read
  std::uint64_t PassedOn() const { return passedOn_; }      // the bytes before it are in the output
  std::string_view Bytes(std::uint64_t from, std::uint64_t to) const {
    return {At(from), static_cast<std::size_t>(to - from)};
  }
  std::string_view All() const { return Bytes(start_, End()); }

  // Writes the document's bytes [from, to) to the output (they must still be held).
  void Write(std::uint64_t from, std::uint64_t to);
  ByteSink& Output() { return out_; }
  // Passes on every byte before offset not yet passed on.
  void PassOnTo(std::uint64_t offset);
  // Counts the bytes before offset as passed on, for bytes the caller wrote itself.
  void PassedOnTo(std::uint64_t offset) { passedOn_ = offset; }
  // Forgets the bytes passed on, but the look-back before the next one.
  void Forget();

  // The blanks (spaces, tabs, line ends) just before offset, none before floor.
  std::string_view BlanksBefore(std::uint64_t offset, std::uint64_t floor) const;
  // The element name as written in the tag that starts at offset (its prefix included).
  std::string_view TagName(std::uint64_t tagStart) const;

 private:
  static constexpr std::size_t kLookBack = 256;

  const char* At(std::uint64_t offset) const { return bytes_.get() + (offset - start_); }
  void Grow(std::size_t needed);

  ByteSink& out_;
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0, filled_ = 0;
  std::uint64_t start_ = 0;     // offset of the window's first byte
  std::uint64_t passedOn_ = 0;  // bytes passed on to the output
};

#endif  // ICD_FORMATS_NAACCRXML_DOCUMENTWINDOW_H
