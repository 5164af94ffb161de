#include "formats/naaccr-xml/DocumentWindow.h"

#include <algorithm>
#include <cstring>

#include "platform/InputLimits.h"
#include "platform/text/IoBlockSize.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The most the window holds for long: a whole Tumor, or a piece of markup the
// parser has not finished. It doubles up to this and grows past it only by
// what a read asks for, so a document refused at a limit costs little more.
constexpr std::size_t kLongestHeld = std::max(limits::kLongestTumor, limits::kLongestXmlMarkup);

}  // namespace

char* DocumentWindow::Space(std::size_t count) {
  if (capacity_ - filled_ < count) Grow(filled_ + count);
  return bytes_.get() + filled_;
}

void DocumentWindow::Grow(std::size_t needed) {
  const std::size_t doubled = std::max<std::size_t>(capacity_ * 2, IoBlockSize(1 << 19));
  const std::size_t capacity = std::max(needed, std::min(doubled, kLongestHeld));
  std::unique_ptr<char[]> larger(new char[capacity]);
  if (filled_ > 0) std::memcpy(larger.get(), bytes_.get(), filled_);
  bytes_ = std::move(larger);
  capacity_ = capacity;
}

void DocumentWindow::Write(std::uint64_t from, std::uint64_t to) {
  if (to > from) out_.Write(At(from), static_cast<std::size_t>(to - from));
}

void DocumentWindow::PassOnTo(std::uint64_t offset) {
  if (offset <= passedOn_) return;
  Write(passedOn_, offset);
  passedOn_ = offset;
}

void DocumentWindow::Forget() {
  const std::uint64_t keepFrom = passedOn_ > start_ + kLookBack ? passedOn_ - kLookBack : start_;
  const std::size_t dropped = static_cast<std::size_t>(keepFrom - start_);
  if (dropped == 0) return;
  std::memmove(bytes_.get(), bytes_.get() + dropped, filled_ - dropped);
  filled_ -= dropped;
  start_ = keepFrom;
}

std::string_view DocumentWindow::BlanksBefore(std::uint64_t offset, std::uint64_t floor) const {
  floor = std::max({floor, start_, offset > kLookBack ? offset - kLookBack : 0});
  std::uint64_t begin = offset;
  while (begin > floor && IsBlank(*At(begin - 1))) --begin;
  return Bytes(begin, offset);
}

std::string_view DocumentWindow::TagName(std::uint64_t tagStart) const {
  const char* name = At(tagStart) + 1;
  const char* end = name;
  while (!IsBlank(*end) && *end != '/' && *end != '>') ++end;
  return {name, static_cast<std::size_t>(end - name)};
}
