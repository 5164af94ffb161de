// What a cancelled run leaves and says: the partial files go (a link stays,
// the file it leads to is emptied; devices are left alone), and the message
// names what could not be removed.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "../support/TempFolder.h"
#include "PartialFiles.h"
#include "RunMessages.h"

namespace {

namespace fs = std::filesystem;

TEST(PartialFiles, PlainFilesGoLinksStayEmptiedDevicesAreLeftAlone) {
  TempFolder folder;
  const std::string plain = folder / "out.txt", target = folder / "target.txt", link = folder / "link.txt";
  PutFile(plain, "partial");
  PutFile(target, "partial");
  fs::create_symlink(target, link);
  EXPECT_EQ(RemovePartialFile(plain), "");
  EXPECT_FALSE(fs::exists(plain));
  EXPECT_EQ(RemovePartialFile(link), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(GetFile(target), "");
  EXPECT_EQ(RemovePartialFile("/dev/null"), "");
  EXPECT_TRUE(fs::exists("/dev/null"));
  EXPECT_EQ(RemovePartialFile(folder / "gone.txt"), "");
}

TEST(RunMessages, NumbersProgressAndCancellation) {
  const std::pair<std::int64_t, const char*> numbers[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-12345, "-12,345"}};
  for (const auto& [number, text] : numbers) EXPECT_EQ(GroupedNumber(number), text);
  EXPECT_EQ(ProgressText(1), "Converting... 1 record read");
  EXPECT_EQ(ProgressText(20480), "Converting... 20,480 records read");  // the bar shows "40%" beside it
  EXPECT_EQ(CancelledText(3072, {"Output File", "out.txt", ""}, {"Report File", "rep.txt", ""}),
            "Cancelled after 3,072 records.\nThe partial Output File and Report File were removed.");
  EXPECT_EQ(CancelledText(1, {"Output File", "out.txt", "Permission denied"}, {"Report File", "rep.txt", ""}),
            "Cancelled after 1 record.\nThe partial Output File \"out.txt\" could not be removed: Permission denied.\n"
            "The partial Report File was removed.");
  EXPECT_EQ(CancelledStagedText(2048),
            "Cancelled after 2,048 records.\nNo Output File or Report File was written; earlier files are as they were.");
  EXPECT_EQ(ReviewNotice(1, 1), "1 record needs review: see Review > Records for Review...");
  EXPECT_EQ(ReviewNotice(2500000, 2000000),
            "2,500,000 records need review; the first 2,000,000 are listed: see Review > Records for Review...");
  // The question after a run writes its count as "Finished" does.
  EXPECT_EQ(ShowReviewListQuestion(4342000, "r.csv"),
            "4,342,000 records need a person's review. They are listed in r.csv.\r\n\r\nShow the list now?");
  EXPECT_EQ(ShowReviewListQuestion(1, "r.csv"),
            "1 record needs a person's review. They are listed in r.csv.\r\n\r\nShow the list now?");
}

}  // namespace
