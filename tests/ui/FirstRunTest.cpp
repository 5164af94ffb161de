// A newcomer's first run: an installed example opens from the user's own copy
// and writes there, and a run whose output cannot be created where it is
// named (a folder this user may not write) says so before writing anything
// and offers another place.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "ExampleCopy.h"
#include "FormFixture.h"
#include "OsEnv.h"
#include "OsError.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kExamples = ICD_EXAMPLES;

// An installed examples folder (the bundled example, and a folder of
// presets), and where the user's copy goes.
class FirstRunTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    fs::create_directories(folder.Path() / "installed" / "naaccr");
    fs::create_directories(folder.Path() / "documents");
    for (const char* name : {"sample.cvt", "sample.txt", "naaccr/naaccr-v18-incidence.cvt"})
      PutFile(Installed(name), GetFile(kExamples + "/" + name));
    form->Examples = {folder / "installed", folder / "documents/icdconvert examples"};
    home = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(home);
    FormTest::TearDown();
  }
  std::string Installed(const std::string& name) const { return folder / ("installed/" + name); }
  std::string Copied(const std::string& name) const { return folder / ("documents/icdconvert examples/" + name); }
  std::vector<std::string> InstalledFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path() / "installed"))
      names.push_back(entry.path().string());
    return names;
  }

  TempFolder folder;
  fs::path home;
};

// Copies the missing files only, whatever their folder; a settings file
// elsewhere is opened as it is.
TEST_F(FirstRunTest, ExamplesAreCopiedOnceAndTheUsersChangesStay) {
  const ExampleCopy first = UserCopyOfExample(Installed("naaccr/naaccr-v18-incidence.cvt"), form->Examples);
  EXPECT_EQ(first.problem, "");
  EXPECT_TRUE(first.copied);
  EXPECT_EQ(fs::path(first.file), fs::path(Copied("naaccr/naaccr-v18-incidence.cvt")));
  EXPECT_EQ(GetFile(Copied("sample.txt")), GetFile(Installed("sample.txt")));

  PutFile(Copied("sample.cvt"), "[Conversion Information]\r\n");  // the user's own change
  fs::remove(Copied("sample.txt"));
  const ExampleCopy again = UserCopyOfExample(Installed("sample.cvt"), form->Examples);
  EXPECT_TRUE(again.copied);  // sample.txt again
  EXPECT_EQ(GetFile(Copied("sample.cvt")), "[Conversion Information]\r\n");
  EXPECT_EQ(GetFile(Copied("sample.txt")), GetFile(Installed("sample.txt")));
  EXPECT_FALSE(UserCopyOfExample(Installed("sample.cvt"), form->Examples).copied);

  const std::string elsewhere = folder / "mine.cvt";
  EXPECT_EQ(UserCopyOfExample(elsewhere, form->Examples).file, elsewhere);
  EXPECT_EQ(UserCopyOfExample(Installed("sample.cvt"), ExampleFolders{}).file, Installed("sample.cvt"));
}

// File > Open of the installed example, then Run: the user's copy is opened
// (a box says where it is), its folder is the current one, and the run
// writes there; nothing is written among the installed files.
TEST_F(FirstRunTest, AnInstalledExampleRunsInTheUsersCopy) {
  const std::vector<std::string> before = InstalledFiles();
  host.answers = {Installed("sample.cvt")};
  desktop::Choose(form->Open);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Examples");
  EXPECT_THAT(host.messages[0].text, StartsWith("The examples were copied to \"" + form->Examples.user + "\""));
  EXPECT_EQ(form->ebInputFile->Text(), "sample.txt");
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder.Path() / "documents" / "icdconvert examples"));

  desktop::Click(form->pbRun);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_THAT(host.messages[1].text, StartsWith("Finished"));
  EXPECT_EQ(GetFile(Copied("sample-report.txt")), GetFile(kExamples + "/expected/sample-report.txt"));
  EXPECT_EQ(InstalledFiles(), before);

  host.answers = {Installed("sample.cvt")};  // the copy is there: opened without a box
  desktop::Choose(form->Open);
  EXPECT_EQ(host.messages.size(), 2u);
}

// Refuses to create files in one folder, as a folder this user may not write
// does (on Windows as Access denied).
class ReadOnlyFolderEnv : public os::EnvWrapper {
 public:
  explicit ReadOnlyFolderEnv(std::string folder) : os::EnvWrapper(&os::CurrentEnv()), folder_(std::move(folder)) {
    os::SetEnv(this);
  }
  ~ReadOnlyFolderEnv() override { os::SetEnv(Target()); }
  int Open(const char* name, const os::OpenMode& mode) override {
    if (!mode.write || std::strncmp(name, folder_.c_str(), folder_.size()) != 0) return Target()->Open(name, mode);
#ifdef _WIN32
    os::SetLastErrorCode(5);  // ERROR_ACCESS_DENIED
#endif
    errno = EACCES;
    return -1;
  }

 private:
  std::string folder_;
};

void FillSampleFields(TfrmConvert& form, const std::string& output, const std::string& report) {
  form.ebInputFile->Text = kExamples + "/sample.txt";
  form.ebOutputFile->Text = output;
  form.ebReportFile->Text = report;
  const char* numbers[] = {"11", "21", "25", "60", "31", "35", "41", "60"};
  vcl::TEdit* boxes[] = {form.ebSiteCol,     form.ebHistCol,    form.ebBehCol,   form.ebInLength,
                         form.ebICD3HistCol, form.ebICD3BehCol, form.ebFlagsCol, form.ebOutLength};
  for (std::size_t i = 0; i < std::size(boxes); ++i) boxes[i]->Text = numbers[i];
}

// The run is refused before a file is written; Yes offers the save dialog
// with the file's own name, and the run goes on with the place chosen (the
// report's refusal next, then the run); No runs nothing.
TEST_F(FirstRunTest, AFolderThatCannotBeWrittenIsRefusedAndAnotherOffered) {
  const std::string locked = folder / "installed";
  ReadOnlyFolderEnv readOnly(locked);
  FillSampleFields(*form, locked + "/out.txt", locked + "/report.txt");
  host.yesNoAnswers = {vcl::IDNO};
  desktop::Click(form->pbRun);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0].text, StartsWith("Output File \"" + locked + "/out.txt\" cannot be created: "));
  EXPECT_THAT(host.messages[0].text, HasSubstr("\r\n\r\nChoose another place for the Output File?"));
  EXPECT_EQ(host.messages[0].flags, vcl::MB_YESNO);
  EXPECT_TRUE(host.dialogs.empty());

  const fs::path current = fs::current_path();
  host.messages.clear();
  host.yesNoAnswers = {vcl::IDYES, vcl::IDYES};
  host.answers = {folder / "documents/out.txt", folder / "documents/report.txt"};
  desktop::Click(form->pbRun);
  ASSERT_EQ(host.dialogs.size(), 2u);
  EXPECT_EQ(host.dialogs[0].setup.Title, "Save Output File As");
  EXPECT_EQ(host.dialogs[0].setup.FileName, "out.txt");
  EXPECT_EQ(host.dialogs[1].setup.Title, "Save Report File As");
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_THAT(host.messages[1].text, StartsWith("Report File \"" + locked + "/report.txt\" cannot be created: "));
  EXPECT_THAT(host.messages[2].text, StartsWith("Finished"));
  EXPECT_EQ(GetFile(folder / "documents/report.txt"), GetFile(kExamples + "/expected/sample-report.txt"));
  EXPECT_EQ(form->ebOutputFile->Text(), folder / "documents/out.txt");
  EXPECT_EQ(fs::current_path(), current);  // the dialogs moved no relative name
  EXPECT_FALSE(fs::exists(locked + "/out.txt"));
}

}  // namespace
