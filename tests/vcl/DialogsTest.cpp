#include "vcl/Dialogs.h"

#include <gtest/gtest.h>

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

}  // namespace
