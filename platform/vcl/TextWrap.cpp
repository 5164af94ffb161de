/*
 * Breaks text into lines of limited byte length, or works out a pixel width to wrap to. Both walk
 * the text line by line through a string_view that shrinks from the front, so only the output is
 * copied. WrapText cuts the pieces itself; WrapWidth only measures through the caller's function.
 */
#include "TextWrap.h"

#include <algorithm>
#include <string_view>

namespace vcl {
namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where the first piece of `line` (longer than `columns`) ends, and whether
// the byte there is a space to drop.
struct Break {
  std::size_t at;
  bool dropSpace;
};

Break FindBreak(std::string_view line, std::size_t columns) {
  // The search includes index `columns`, because the space is dropped: "ab cd" at 2 columns breaks
  // at index 2 and gives "ab". A space at 0 is refused, as it would give an empty line.
  const std::size_t space = line.rfind(' ', columns);
  if (space != std::string_view::npos && space > 0) return {space, true};
  // A separator stays on its line, so it must lie one byte earlier, at `columns` - 1 at the
  // latest.
  const std::size_t separator = line.find_last_of("/\\", columns - 1);
  if (separator != std::string_view::npos && separator > 0) return {separator + 1, false};
  // Steps back to the first byte of a character, but keeps at least one byte so that the caller's
  // loop always advances.
  std::size_t at = columns;
  while (at > 1 && IsUtf8Continuation(line[at])) --at;
  return {at, false};
}

void AppendWrapped(std::string_view line, std::size_t columns, std::string& out) {
  while (columns > 0 && line.size() > columns) {
    const Break cut = FindBreak(line, columns);
    out.append(line.substr(0, cut.at)).push_back('\n');
    line.remove_prefix(cut.at + (cut.dropSpace ? 1 : 0));
  }
  out.append(line);
}

}  // namespace

std::string WrapText(const std::string& text, std::size_t columns) {
  std::string out;
  std::string_view rest = text;
  for (;;) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r' && end != std::string_view::npos) line.remove_suffix(1);
    AppendWrapped(line, columns, out);
    if (end == std::string_view::npos) return out;
    out.push_back('\n');
    rest.remove_prefix(end + 1);
  }
}

int WrapWidth(const std::string& text, const std::function<int(std::string_view)>& measure, int comfortable,
              int widest) {
  int widestLine = 0, widestWord = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    widestLine = std::max(widestLine, measure(line));
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t blank = std::min(line.find(' ', at), line.size());
      if (blank > at) widestWord = std::max(widestWord, measure(line.substr(at, blank - at)));
      at = blank + 1;
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  // The cap comes last and so wins: with a line of 900, a word of 700, 600 comfortable and 800
  // widest the result is 700; with 650 widest it is 650.
  return std::min(std::max(widestWord, std::min(widestLine, comfortable)), widest);
}

}  // namespace vcl
