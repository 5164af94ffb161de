// The three Browse buttons against a dialog host that answers for the user.
#include <filesystem>

#include <gmock/gmock.h>

#include "FormFixture.h"
#include "OsPath.h"

namespace {

using vcl::TFileDialogKind;

struct Chooser {
  vcl::TButton* TfrmConvert::*button;
  vcl::TEdit* TfrmConvert::*field;
  TFileDialogKind kind;
  const char* title;
  vcl::TOpenOption option;
};

const Chooser kChoosers[] = {
    {&TfrmConvert::pbInputBrowse, &TfrmConvert::ebInputFile, TFileDialogKind::Open, "Select Input File", vcl::ofFileMustExist},
    {&TfrmConvert::pbOutputBrowse, &TfrmConvert::ebOutputFile, TFileDialogKind::Save, "Save Output File As",
     vcl::ofOverwritePrompt},
    {&TfrmConvert::pbReportBrowse, &TfrmConvert::ebReportFile, TFileDialogKind::Save, "Save Report File As",
     vcl::ofOverwritePrompt},
};

class ChooserTest : public FormTest {
 protected:
  void Browse(const Chooser& c) { desktop::Click(form.get()->*c.button); }
  vcl::TEdit* Field(const Chooser& c) { return form.get()->*c.field; }
};

TEST_F(ChooserTest, CancelKeepsTheFieldConfirmReplacesAndTrims) {
  for (const Chooser& c : kChoosers) {
    SCOPED_TRACE(c.title);
    host.dialogs.clear();
    Field(c)->Text = "/data/old name.txt";
    host.answers = {std::nullopt, " \t/data/new name.txt  "};
    Browse(c);
    EXPECT_EQ(Field(c)->Text(), "/data/old name.txt");
    Browse(c);
    EXPECT_EQ(Field(c)->Text(), "/data/new name.txt");

    ASSERT_EQ(host.dialogs.size(), 2u);
    for (const RunDialog& run : host.dialogs) {
      EXPECT_EQ(run.owner, form->Handle());
      EXPECT_EQ(run.setup.Kind, c.kind);
      EXPECT_EQ(run.setup.Filter, "All Files (*.*)|*.*");
      EXPECT_EQ(run.setup.Title, c.title);
      EXPECT_EQ(run.setup.FileName, "");  // never starts from the field's name
      EXPECT_TRUE(run.setup.Options.Contains(c.option));
    }
  }
  EXPECT_FALSE(form->OpenDialog->Options.Contains(vcl::ofOverwritePrompt));
  EXPECT_TRUE(host.messages.empty());
}

// Each dialog starts in the folder of the name in its field, when that folder
// exists; its name box stays empty.
TEST_F(ChooserTest, DialogsStartInTheFolderOfTheFieldsName) {
  std::string folder = std::filesystem::temp_directory_path().string();
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  std::string full;
  ASSERT_TRUE(os::FullPathName(folder.c_str(), full));
  struct Case {
    std::string text, initialDir;
  } const cases[] = {
      {folder + "/data.txt", full},
      {" " + folder + "/no such folder/data.txt ", ""},
      {"", ""},
  };
  for (const Chooser& c : kChoosers) {
    for (const Case& k : cases) {
      SCOPED_TRACE(c.title + (": " + k.text));
      host.dialogs.clear();
      Field(c)->Text = k.text;
      Browse(c);
      ASSERT_EQ(host.dialogs.size(), 1u);
      EXPECT_EQ(host.dialogs[0].setup.InitialDir, k.initialDir);
      EXPECT_EQ(host.dialogs[0].setup.FileName, "");
    }
  }
}

TEST_F(ChooserTest, SaveChoosersAddNoDefaultExtensionToDataFiles) {
  form->SaveDialog->DefaultExt = "*.cvt";  // as a settings-file save leaves it
  Browse(kChoosers[1]);
  ASSERT_EQ(host.dialogs.size(), 1u);
  EXPECT_EQ(host.dialogs[0].setup.DefaultExt, "");
}

// A field text the file name object rejects stops the chooser before its
// dialog: the error goes to the standard display, the field keeps its text.
// On Windows a network name without its share is rejected; on POSIX, where
// names have no drive part, a relative name in a folder that is gone.
TEST_F(ChooserTest, RejectedFieldTextStopsTheChooserBeforeTheDialog) {
#ifdef _WIN32
  const std::string rejected = "\\\\server";
  const char* message = "Invalid UNC name";
  form->ebInputFile->Text = rejected;
  Browse(kChoosers[0]);
#else
  const std::string rejected = "relative.txt";
  const char* message = "Could not get full path name -- ";
  namespace fs = std::filesystem;
  fs::path home = fs::current_path();
  fs::path gone = fs::temp_directory_path() / "chooser-vanished-dir";
  fs::create_directories(gone);
  fs::current_path(gone);
  fs::remove(gone);  // relative names can no longer be resolved
  form->ebInputFile->Text = rejected;
  Browse(kChoosers[0]);
  fs::current_path(home);
#endif

  EXPECT_TRUE(host.dialogs.empty());
  EXPECT_EQ(form->ebInputFile->Text(), rejected);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].flags, vcl::MB_OK | vcl::MB_ICONSTOP);
  EXPECT_THAT(host.messages[0].text, ::testing::StartsWith(message));
  EXPECT_THAT(host.messages[0].text, ::testing::HasSubstr("\r\n\r\n"));  // then the call path
}

}  // namespace
