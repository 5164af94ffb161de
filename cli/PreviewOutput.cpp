#include "cli/PreviewOutput.h"

#include <algorithm>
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
