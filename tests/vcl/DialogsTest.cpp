#include "vcl/Dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../support/TempFolder.h"
#include "FakeDialogHost.h"
#include "vcl/Forms.h"

namespace {

using namespace vcl;

TEST(FileDialogs, ExecuteHandsTheSettingsToTheHostAndKeepsNameOnCancel) {
  FakeDialogHost host;
  TForm form(nullptr);
  auto* dialog = new TSaveDialog(&form);
  dialog->Filter = "All Files (*.*)|*.*";
  dialog->Title = "Save It";
  dialog->DefaultExt = "*.cvt";
  dialog->FileName = "before";
  dialog->Options << ofOverwritePrompt;

  host.answers = {std::nullopt, "/tmp/chosen.out"};
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, "before");
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, "/tmp/chosen.out");

  ASSERT_EQ(host.dialogs.size(), 2u);
  const TFileDialogSetup& setup = host.dialogs[0].setup;
  EXPECT_EQ(host.dialogs[0].owner, form.Handle());
  EXPECT_EQ(setup.Kind, TFileDialogKind::Save);
  EXPECT_EQ(setup.Filter, "All Files (*.*)|*.*");
  EXPECT_EQ(setup.Title, "Save It");
  EXPECT_EQ(setup.DefaultExt, "*.cvt");
  EXPECT_EQ(setup.FileName, "before");
  EXPECT_TRUE(setup.Options.Contains(ofOverwritePrompt));
  EXPECT_FALSE(setup.Options.Contains(ofFileMustExist));
}

TEST(FileDialogs, OptionsAreOnlyEverAdded) {
  TOpenOptions options;
  options << ofFileMustExist;
  options << ofOverwritePrompt << ofFileMustExist;
  EXPECT_TRUE(options.Contains(ofFileMustExist));
  EXPECT_TRUE(options.Contains(ofOverwritePrompt));
}

// A confirmed dialog makes the chosen file's folder the current one, so that
// relative names (those of a settings file opened with it, say) are found
// beside the chosen file, as the VCL's dialogs do; a cancelled one, one told
// not to, and one whose chosen folder is not there leave it.
TEST(FileDialogs, AConfirmedDialogMovesTheCurrentFolderToTheChosenFile) {
  namespace fs = std::filesystem;
  TempFolder folder;
  fs::create_directories(folder.Path() / "settings");
  fs::create_directories(folder.Path() / "start");
  const fs::path home = fs::current_path();
  struct Case {
    const char* what;
    std::optional<std::string> answer;
    bool noChangeDir;
    const char* expected;  // the current folder afterwards, in the test's folder
  };
  const Case cases[] = {
      {"confirmed", folder / "settings/sample.cvt", false, "settings"},
      {"cancelled", std::nullopt, false, "start"},
      {"told not to", folder / "settings/sample.cvt", true, "start"},
      {"a folder that is not there", folder / "gone/sample.cvt", false, "start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(folder.Path() / "start");
    FakeDialogHost host;
    TForm form(nullptr);
    auto* dialog = new TOpenDialog(&form);
    if (c.noChangeDir) dialog->Options << ofNoChangeDir;
    host.answers = {c.answer};
    EXPECT_EQ(dialog->Execute(), c.answer.has_value());
    EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.Path() / c.expected)) << fs::current_path();
  }
  fs::current_path(home);
}

}  // namespace
