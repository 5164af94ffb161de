// The window on the same faults: each ends in one message box that says what
// went wrong (never "Finished"), and no data is lost.

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "FormFixture.h"

namespace {

using ::testing::HasSubstr;

// Two records of exactly 20 characters before the line end, matching the 20 that FillFields enters
// for both record lengths: site C500 in column 1, histology 8000 in column 5, behavior 3 in column
// 9, then blanks and an x in column 20.
const std::string kInput = "C50080003          x\r\nC50080003          x\r\n";

class WindowFault : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    PutFile(folder / "in.txt", kInput);
    PutFile(folder / "report.txt", "old report");
  }
  void FillFields(const std::string& output) {
    const std::pair<vcl::TEdit*, std::string> fields[] = {
        {form->ebInputFile, folder / "in.txt"}, {form->ebOutputFile, output},
        {form->ebReportFile, folder / "report.txt"}, {form->ebSiteCol, "1"}, {form->ebHistCol, "5"},
        {form->ebBehCol, "9"}, {form->ebInLength, "20"}, {form->ebICD3HistCol, "10"}, {form->ebICD3BehCol, "14"},
        {form->ebFlagsCol, "15"}, {form->ebOutLength, "20"}};
    for (const auto& [box, text] : fields) box->Text = text;
  }
  // A sample of four boxes, taken before and after a settings file is refused, so that a form
  // filled halfway would show.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (vcl::TEdit* box : {form->ebInputFile, form->ebOutputFile, form->ebSiteCol, form->ebOutLength})
      texts.push_back(box->Text());
    return texts;
  }

  TempFolder folder;
};

TEST_F(WindowFault, RunThatCannotWriteItsOutputIsReported) {
#ifdef _WIN32
  GTEST_SKIP() << "a full device and symbolic links are POSIX matters";
#else
  const struct {
    const char* what;
    std::string output;
    const char* message;
  } cases[] = {
      {"full disk", "/dev/full", "could not be written to the Output File \"/dev/full\": No space left on device."},
      {"output is the input by a symbolic link", "link.txt", "is the Input File"},
  };
  // The link gives the input a second name, so comparing the two path strings would not find that
  // the output is the input.
  ASSERT_EQ(::symlink((folder / "in.txt").c_str(), (folder / "link.txt").c_str()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The host serves both cases, so messages of the previous run must go before the count below.
    host.messages.clear();
    const std::string output = c.output[0] == '/' ? c.output : folder / c.output;
    FillFields(output);
    ::testing::internal::CaptureStdout();
    desktop::Click(form->pbRun);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(host.messages[0].caption, HasSubstr(c.message));
    EXPECT_THAT(host.messages[0].text, HasSubstr("Wrapper() of Cwrapper"));
    // In the link case, opening the output for writing would have emptied this file.
    EXPECT_EQ(GetFile(folder / "in.txt"), kInput);
  }
#endif
}

TEST_F(WindowFault, SettingsFileOfBinaryJunkIsReportedAndChangesNothing) {
  std::string junk = "\x7f\x45\x4c\x46\x02\x01\x01[\r";
  // The return that ends the literal is followed by the byte for i = 0, which is 7 and not a
  // newline, hence the message expected below. As 131 is odd, each 256 steps give every byte value
  // once.
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xff);
  const std::string settings = folder / "junk.cvt";
  PutFile(settings, junk);
  FillFields(folder / "out.txt");
  const std::vector<std::string> before = BoxTexts();

  host.answers = {settings};
  desktop::Choose(form->Open);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Settings File \"" + settings +
                                         "\" cannot be read: Return character not followed by newline; unknown end "
                                         "of line type");
  EXPECT_EQ(BoxTexts(), before);
  EXPECT_EQ(GetFile(settings), junk);
}

}  // namespace
