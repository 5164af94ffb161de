#include "cli/PreviewOutput.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "review/CsvField.h"

namespace {

// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t Width(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr const char* kColumnGap = "  ";

// One line of the table: each cell padded to its column's width, the last not.
void AppendLine(std::string& out, const std::vector<std::string>& cells, const std::vector<std::size_t>& widths) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    out += cells[i];
    if (i + 1 < cells.size()) out += std::string(widths[i] - Width(cells[i]), ' ') + kColumnGap;
  }
  out += '\n';
}

std::vector<std::string> Titles(const Preview& preview) {
  std::vector<std::string> titles;
  for (int column : preview.columns) titles.push_back(preview.titles[column]);
  return titles;
}

std::vector<std::string> Cells(const Preview& preview, const PreviewRow& row) {
  std::vector<std::string> cells;
  for (int column : preview.columns) cells.push_back(row.cells[column]);
  return cells;
}

}  // namespace

std::string PreviewTable(const Preview& preview) {
  const std::vector<std::string> titles = Titles(preview);
  std::vector<std::size_t> widths;
  for (const std::string& title : titles) widths.push_back(Width(title));
  for (const PreviewRow& row : preview.rows)
    for (std::size_t i = 0; i < preview.columns.size(); ++i)
      widths[i] = std::max(widths[i], Width(row.cells[preview.columns[i]]));
  std::string out;
  AppendLine(out, titles, widths);
  std::vector<std::string> rule;
  for (std::size_t width : widths) rule.emplace_back(width, '-');
  AppendLine(out, rule, widths);
  for (const PreviewRow& row : preview.rows) AppendLine(out, Cells(preview, row), widths);
  return out;
}

namespace {

constexpr const char* kPairGap = "   ";
constexpr const char* kBlockIndent = "  ";

// A value as a block shows it: one of blanks (an empty field of a record)
// would not be seen.
std::string Shown(const std::string& value) {
  return value.find_first_not_of(' ') == std::string::npos ? "(blank)" : value;
}

// The widest line of the table PreviewTable makes.
std::size_t TableWidth(const Preview& preview) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < preview.columns.size(); ++i) {
    const int column = preview.columns[i];
    std::size_t widest = Width(preview.titles[column]);
    for (const PreviewRow& row : preview.rows) widest = std::max(widest, Width(row.cells[column]));
    width += widest + (i + 1 < preview.columns.size() ? std::string_view(kColumnGap).size() : 0);
  }
  return width;
}

}  // namespace

// Pairs go on a line while it stays narrower than `width`.
std::string PreviewBlocks(const Preview& preview, std::size_t width) {
  std::string out;
  if (preview.columns.empty()) return out;
  const int heading = preview.columns[0];
  for (const PreviewRow& row : preview.rows) {
    out += preview.titles[heading] + " " + row.cells[heading] + "\n";
    std::string line;
    const auto flush = [&] {
      if (!line.empty()) out += kBlockIndent + line + "\n";
      line.clear();
    };
    for (std::size_t i = 1; i < preview.columns.size(); ++i) {
      const int column = preview.columns[i];
      if (row.cells[column].empty()) continue;
      const std::string pair = preview.titles[column] + ": " + Shown(row.cells[column]);
      const std::size_t indent = std::string_view(kBlockIndent).size(), gap = std::string_view(kPairGap).size();
      if (!line.empty() && indent + Width(line) + gap + Width(pair) >= width) flush();
      line += (line.empty() ? "" : kPairGap) + pair;
    }
    flush();
    out += "\n";
  }
  return out;
}

// A line as wide as the console would wrap there on Windows, before its line
// end: lines stay narrower than the width.
std::string PreviewForTerminal(const Preview& preview, std::size_t width) {
  if (width == 0) width = kDefaultTerminalWidth;
  return TableWidth(preview) < width ? PreviewTable(preview) : PreviewBlocks(preview, width);
}

std::string PreviewCsv(const Preview& preview) {
  std::string out;
  const auto appendRow = [&out](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += ',';
      AppendCsvField(out, cells[i]);
    }
    out += '\n';
  };
  appendRow(Titles(preview));
  for (const PreviewRow& row : preview.rows) appendRow(Cells(preview, row));
  return out;
}
