// File > Clear, Open..., Save and Save As... against a dialog host that answers
// for the user, and a settings file given at start.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "../support/TempFolder.h"
#include "BackgroundRun.h"
#include "FormFixture.h"
#include "OsFile.h"
#include "OsLock.h"
#include "cli/CommandLine.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// An INI text as a person might write it: comments, blank lines, another
// section, keys in other letter cases, quoted and padded values.
const std::string kHandWritten =
    "; settings for the spring extract\n"
    "[Notes]\n"
    "Site Column = 99\n"
    "\n"
    "[conversion information]\n"
    "input file name = \"  in file.txt \"\n"
    "OUTPUT FILE NAME=out.txt   \n"
    "Report File Name = rep.txt\n"
    "Site Column = 0x1A\n"
    "Hist Column = 12abc\n"
    "Beh Column = -3\n"
    "Input File Length =   60  \n"
    "ICDO3 Hist Column = +7\n"
    "ICDO3 Beh Column = 7.5\n"
    "Output Length = 70\n"
    "Extra Key = kept nowhere\n";

// What Save writes after kHandWritten was opened (Flags Column was missing).
const std::string kRewritten =
    "[Conversion Information]\r\n"
    "Input File Name =   in file.txt \r\n"
    "Output File Name = out.txt\r\n"
    "Report File Name = rep.txt\r\n"
    "Site Column = 26\r\n"
    "Hist Column = 0\r\n"
    "Beh Column = -3\r\n"
    "Input File Length = 60\r\n"
    "ICDO3 Hist Column = 0\r\n"
    "ICDO3 Beh Column = 0\r\n"
    "Flags Column = 0\r\n"
    "Output Length = 70\r\n";

class SettingsTest : public FormTest {
 protected:
  void Click(vcl::TMenuItem* item) { desktop::Choose(item); }

  std::vector<vcl::TEdit*> SettingsBoxes() const {
    return {form->ebInputFile,   form->ebOutputFile,  form->ebReportFile, form->ebSiteCol,
            form->ebHistCol,     form->ebBehCol,      form->ebInLength,   form->ebICD3HistCol,
            form->ebICD3BehCol,  form->ebFlagsCol,    form->ebOutLength};
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (vcl::TEdit* box : SettingsBoxes()) texts.push_back(box->Text());
    return texts;
  }
  void FillBoxes() {
    const char* texts[] = {"a.txt", "b.txt", "c.txt", "1", "5", "9", "20", "10", "14", "", "20"};
    std::size_t i = 0;
    for (vcl::TEdit* box : SettingsBoxes()) box->Text = texts[i++];
  }

  TempFolder folder;
};

TEST_F(SettingsTest, OpenLoadsLenientlyAndSaveWritesBackInTheProgramsLayout) {
  const std::string file = folder / "spring.cvt";
  PutFile(file, kHandWritten);
  form->ebConversion->Text = "46";
  form->cbSkip->Checked = true;
  host.answers = {file};
  Click(form->Open);

  ASSERT_EQ(host.dialogs.size(), 1u);
  const vcl::TFileDialogSetup& open = host.dialogs[0].setup;
  EXPECT_EQ(open.Kind, vcl::TFileDialogKind::Open);
  EXPECT_EQ(open.Filter, "Conversion Settings (*.cvt)|*.cvt");
  EXPECT_EQ(open.Title, "Select Conversion Setting File");
  EXPECT_EQ(open.FileName, "");
  EXPECT_TRUE(open.Options.Contains(vcl::ofFileMustExist));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"  in file.txt ", "out.txt", "rep.txt", "26", "0", "-3", "60",
                                                  "0", "0", "0", "70"}));
  EXPECT_EQ(form->ebConversion->Text(), "46");
  EXPECT_TRUE(form->cbSkip->Checked());
  EXPECT_EQ(GetFile(file), kHandWritten);  // opening writes nothing

  Click(form->Save);
  EXPECT_EQ(host.dialogs.size(), 1u);  // no dialog: the opened file is written
  EXPECT_EQ(GetFile(file), kRewritten + "Only If Blank = 1\r\n");  // the box is checked
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(SettingsTest, SaveWithoutFileAsksAndCancelWritesNothing) {
  FillBoxes();
  Click(form->Save);
  Click(form->SaveAs);
  ASSERT_EQ(host.dialogs.size(), 2u);
  for (const RunDialog& run : host.dialogs) {
    EXPECT_EQ(run.setup.Kind, vcl::TFileDialogKind::Save);
    EXPECT_EQ(run.setup.Filter, "Conversion Settings (*.cvt)|*.cvt");
    EXPECT_EQ(run.setup.Title, "Save Conversion Setting File As");
    EXPECT_EQ(run.setup.FileName, "");
    EXPECT_EQ(run.setup.DefaultExt, "*.cvt");
    EXPECT_TRUE(run.setup.Options.Contains(vcl::ofOverwritePrompt));
  }
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  EXPECT_TRUE(host.messages.empty());
}

// An empty column box is written as its key and the separator and comes back
// as "0"; the conversion column is not kept in the file. The check box is
// kept when checked ("Only If Blank = 1"), and Clear leaves it as it is.
TEST_F(SettingsTest, SaveAsThenOpenRoundTrip) {
  const std::string file = folder / "round.cvt";
  FillBoxes();
  form->ebConversion->Text = "19";
  form->cbSkip->Checked = true;
  host.answers = {file};
  Click(form->SaveAs);
  EXPECT_THAT(GetFile(file), HasSubstr("\r\nFlags Column = \r\n"));
  EXPECT_THAT(GetFile(file), ::testing::EndsWith("\r\nOutput Length = 20\r\nOnly If Blank = 1\r\n"));

  Click(form->Clear);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>(11, ""));
  EXPECT_EQ(form->ebConversion->Text(), "19");
  EXPECT_TRUE(form->cbSkip->Checked());

  form->ebConversion->Text = "";
  form->cbSkip->Checked = false;
  host.answers = {file};
  Click(form->Open);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt", "1", "5", "9", "20", "10", "14", "0",
                                                  "20"}));
  EXPECT_EQ(form->ebConversion->Text(), "");
  EXPECT_TRUE(form->cbSkip->Checked());
}

// An unchecked box is not written: the file keeps its twelve lines. Opening
// a file that says "Only If Blank = 0" unchecks the box; one without the key
// leaves it as it is.
TEST_F(SettingsTest, OnlyIfBlankIsSavedOnlyWhenChecked) {
  const std::string file = folder / "plain.cvt";
  FillBoxes();
  form->cbSkip->Checked = false;
  host.answers = {file};
  Click(form->SaveAs);
  const std::string twelveLines = GetFile(file);
  EXPECT_EQ(std::count(twelveLines.begin(), twelveLines.end(), '\n'), 12);

  form->cbSkip->Checked = true;
  ASSERT_TRUE(form->LoadSettingsFile(file));
  EXPECT_TRUE(form->cbSkip->Checked());
  PutFile(file, twelveLines + "Only If Blank = 0\r\n");
  ASSERT_TRUE(form->LoadSettingsFile(file));
  EXPECT_FALSE(form->cbSkip->Checked());
}

TEST_F(SettingsTest, ClearForgetsTheFileSoSaveAsksForAName) {
  const std::string file = folder / "kept.cvt";
  PutFile(file, kRewritten);
  ASSERT_TRUE(form->LoadSettingsFile(file));
  Click(form->Clear);
  Click(form->Save);
  EXPECT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(GetFile(file), kRewritten);
}

// A file that cannot be read is reported (its message, naming the file, as
// the caption and again in full above the call path in the text) and changes
// nothing: not the boxes, not the current settings file.
TEST_F(SettingsTest, UnreadableFileIsReportedAndChangesNothing) {
  const std::string current = folder / "current.cvt";
  FillBoxes();
  host.answers = {current};
  Click(form->SaveAs);
  const std::string saved = GetFile(current);
  const std::vector<std::string> before = BoxTexts();

  const std::string loneCr = folder / "cr.cvt";
  PutFile(loneCr, "[Conversion Information]\rSite Column = 3\r\n");
  const std::string missing = folder / "missing.cvt";
  host.answers = {loneCr, missing};
  Click(form->Open);
  EXPECT_FALSE(form->LoadSettingsFile(missing));

  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].caption,
            "Settings File \"" + loneCr + "\" cannot be read: Return character not followed by newline; unknown end "
            "of line type");
  // The file is named by its full path, in the system's own spelling.
  const std::string fullMissing = fs::path(missing).make_preferred().string();
  EXPECT_EQ(host.messages[1].caption, "\"" + fullMissing + "\" does not exist.");
  for (const ShownMessage& m : host.messages) {
    EXPECT_EQ(m.flags, vcl::MB_OK);
    EXPECT_THAT(m.text, StartsWith(m.caption + "\r\n\r\n"));
    EXPECT_THAT(m.text, HasSubstr("of ZdIniFile"));
    EXPECT_THAT(m.text, ::testing::EndsWith("LoadSettingsFile of TfrmConvert"));
  }
  EXPECT_EQ(BoxTexts(), before);
  EXPECT_FALSE(fs::exists(missing));  // reading never creates the file

  form->ebSiteCol->Text = "2";
  Click(form->Save);  // still the file saved before, without a dialog
  EXPECT_EQ(host.dialogs.size(), 2u);
  EXPECT_NE(GetFile(current), saved);
  EXPECT_THAT(GetFile(current), HasSubstr("\r\nSite Column = 2\r\n"));
}

// A save that cannot be made names the file and the reason; an earlier file of
// that name stays as it was. The name chosen is still the current file.
TEST_F(SettingsTest, FailedSaveIsReportedAndLeavesTheOldFile) {
  FillBoxes();
  const std::string inMissingFolder = folder / "no such folder/x.cvt";
  host.answers = {inMissingFolder};
  Click(form->SaveAs);
  const std::string aFolder = folder / "taken.cvt";
  fs::create_directory(aFolder);
  host.answers = {aFolder};
  Click(form->SaveAs);
  Click(form->Save);  // the failed name is kept: no dialog, the same error

  EXPECT_EQ(host.dialogs.size(), 2u);
  EXPECT_EQ(host.Boxes(),
            (std::vector<std::pair<std::string, std::string>>{
                {"Settings File \"" + inMissingFolder + "\" cannot be written: No such file or directory.", "Error!"},
                {"Settings File \"" + aFolder + "\" cannot be written: Is a directory.", "Error!"},
                {"Settings File \"" + aFolder + "\" cannot be written: Is a directory.", "Error!"},
            }));
  EXPECT_TRUE(fs::is_empty(aFolder));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST_F(SettingsTest, FileGivenAtStartIsLoadedAndBecomesTheCurrentFile) {
  const std::string file = folder / "start.cvt";
  PutFile(file, kHandWritten);
  EXPECT_TRUE(form->LoadSettingsFile(file));
  EXPECT_EQ(form->ebSiteCol->Text(), "26");
  Click(form->Save);
  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_EQ(GetFile(file), kRewritten);
}

// The command line given a settings file and an override converts exactly as
// the window does with that file opened and the same field changed.
TEST_F(SettingsTest, CommandLineWithSettingsMatchesTheWindow) {
  const std::string settings = folder / "sample.cvt";
  PutFile(folder / "in.txt", GetFile(std::string(ICD_EXAMPLES) + "/sample.txt"));
  const char* texts[] = {"in.txt", "unused.txt", "unused-report.txt", "11", "21", "25", "60", "31", "35", "41", "60"};
  std::size_t i = 0;
  for (vcl::TEdit* box : SettingsBoxes()) box->Text = texts[i++];
  form->ebInputFile->Text = folder / "in.txt";
  host.answers = {settings};
  Click(form->SaveAs);

  Click(form->Clear);
  host.answers = {settings};
  Click(form->Open);
  form->ebOutputFile->Text = folder / "window.txt";
  form->ebReportFile->Text = folder / "window-report.txt";
  form->ebFlagsCol->Text = "0";
  form->ebConversion->Text = "46";
  desktop::Click(form->pbRun);
  ASSERT_EQ(host.Boxes(), (std::vector<std::pair<std::string, std::string>>{
                             {"Finished\n26 records need review: see Review > Records for Review...", "Convert"}}));

  std::vector<std::string> arguments = {"icdconvert", "convert", "--settings", settings, "--output",
                                        folder / "cli.txt", "--report", folder / "cli-report.txt",
                                        "--flags-col", "0", "--conversion-col", "46"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  ::testing::internal::CaptureStdout();
  const int exitCode = RunCommandLine(static_cast<int>(argv.size()), argv.data());
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(exitCode, 0);

  EXPECT_FALSE(GetFile(folder / "window.txt").empty());
  EXPECT_EQ(GetFile(folder / "cli.txt"), GetFile(folder / "window.txt"));
  EXPECT_EQ(GetFile(folder / "cli-report.txt"), GetFile(folder / "window-report.txt"));
  EXPECT_FALSE(fs::exists(folder / "unused.txt"));
}

// A settings file that another program holds locked: the window waits for it
// with the windows painting, then says what it waits for. Cancel gives up and
// changes nothing; a lock that goes while the window waits lets the file open.
TEST_F(SettingsTest, LockedSettingsFileIsWaitedForWithoutFreezing) {
  TempFolder folder;
  const std::string settings = folder / "locked.cvt";
  PutFile(settings, kHandWritten);
  const int holder = os::OpenFile(settings.c_str(), os::OpenMode{.write = true});
  ASSERT_GE(holder, 0);
  ASSERT_EQ(os::LockRegion(holder, 0, 0, true, false), os::LockResult::kLocked);

  host.cancelProgressWhen = [](const ShownProgress&) { return true; };
  EXPECT_FALSE(form->LoadSettingsFile(settings));
  ASSERT_EQ(host.progress.size(), 1u);
  EXPECT_EQ(host.progress[0].caption, "Open");
  EXPECT_EQ(host.progress[0].texts[0], "Waiting for \"locked.cvt\", which another program holds locked...");
  EXPECT_TRUE(host.progress[0].closed);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(form->ebOutputFile->Text(), "");

  host.cancelProgressWhen = [holder](const ShownProgress&) {
    os::UnlockRegion(holder, 0, 0);
    return false;
  };
  EXPECT_TRUE(form->LoadSettingsFile(settings));
  EXPECT_EQ(form->ebOutputFile->Text(), "out.txt");
  EXPECT_FALSE(desktop::BusyCursorShown());
  os::CloseFile(holder);
  for (int i = 0; i < 2000 && BackgroundRun::StillRunning() > 0; ++i)  // the reading given up ends too
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(BackgroundRun::StillRunning(), 0);
}

}  // namespace
