// The preview on a terminal fits the terminal's width: the table when its
// lines are narrower, else a block per record whose lines are; a program gets
// CSV whatever the width.
#include "cli/PreviewOutput.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Two columns beside the heading, and a record whose value is blanks.
Preview SmallPreview() {
  Preview preview;
  preview.titles[kPreviewRecord] = "Record";
  preview.titles[kPreviewSite] = "Site";
  preview.titles[kPreviewIcdO3AsRead] = "ICD-O-3 Histology in Record";
  preview.titles[kPreviewReason] = "Reason";
  preview.columns = {kPreviewRecord, kPreviewSite, kPreviewIcdO3AsRead, kPreviewReason};
  PreviewRow row;
  row.cells[kPreviewRecord] = "27";
  row.cells[kPreviewSite] = "D500";
  row.cells[kPreviewIcdO3AsRead] = "    ";
  row.cells[kPreviewReason] = "site D500 is not an ICD-O-2 site code; not converted";
  preview.rows = {row};
  return preview;
}

std::size_t WidestLine(const std::string& text) {
  std::istringstream lines(text);
  std::size_t widest = 0;
  for (std::string line; std::getline(lines, line);) widest = std::max(widest, line.size());
  return widest;
}

TEST(PreviewOutput, TheTableWhenItFitsElseABlockPerRecord) {
  const Preview preview = SmallPreview();
  const std::string table = PreviewTable(preview);
  EXPECT_EQ(PreviewForTerminal(preview, WidestLine(table) + 1), table);
  EXPECT_EQ(PreviewForTerminal(preview, WidestLine(table)),
            "Record 27\n"
            "  Site: D500   ICD-O-3 Histology in Record: (blank)\n"
            "  Reason: site D500 is not an ICD-O-2 site code; not converted\n"
            "\n");
  EXPECT_EQ(PreviewForTerminal(preview, 40),
            "Record 27\n"
            "  Site: D500\n"
            "  ICD-O-3 Histology in Record: (blank)\n"
            "  Reason: site D500 is not an ICD-O-2 site code; not converted\n"  // one value wider than the width
            "\n");
  EXPECT_EQ(PreviewForTerminal(preview, 0), PreviewBlocks(preview, kDefaultTerminalWidth));
}

// A block's lines stay narrower than any width its pairs fit in.
TEST(PreviewOutput, BlocksKeepTheirLinesNarrowerThanTheWidth) {
  Preview preview = SmallPreview();
  preview.rows[0].cells[kPreviewReason] = "hand review 1";
  for (const std::size_t width : {40u, 50u, 80u}) {
    const std::string blocks = PreviewBlocks(preview, width);
    EXPECT_LT(WidestLine(blocks), width) << blocks;
  }
}

}  // namespace
