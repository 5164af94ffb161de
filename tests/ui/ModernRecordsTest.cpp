// Modern records (ICD-O-2 codes blank, ICD-O-3 filled) in the window: the
// preview warns before a run that would replace their ICD-O-3 codes and names
// the check box that keeps them; checked, nothing is replaced and nothing
// warns. A NAACCR preset checks the box.
#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "FormFixture.h"
#include "PreviewForm.h"

namespace {

const std::string kExamples = ICD_EXAMPLES;

// One NAACCR v18 incidence record coded in ICD-O-3 only.
std::string ModernRecord() {
  std::string record(4048, ' ');
  record.replace(16, 3, "180");
  record.replace(553, 4, "C509");
  record.replace(563, 5, "85003");
  return record + "\r\n";
}

class ModernRecordsTest : public FormTest {
 protected:
  // What the preview shown warns of (a small input is read at once).
  std::vector<std::string> Notes() const { return form->frmPreview->Shown().warnings; }

  TempFolder folder;
};

TEST_F(ModernRecordsTest, ThePreviewWarnsUnlessTheBoxKeepsThem) {
  PutFile(folder / "modern.txt", ModernRecord() + ModernRecord());
  ASSERT_TRUE(form->LoadSettingsFile(kExamples + "/naaccr/naaccr-v18-incidence.cvt"));
  EXPECT_TRUE(form->cbSkip->Checked());
  form->ebInputFile->Text = folder / "modern.txt";
  desktop::Choose(form->Preview1);
  EXPECT_THAT(Notes(), ::testing::IsEmpty());

  form->cbSkip->Checked = false;
  desktop::Click(form->frmPreview->pbRefresh);
  EXPECT_EQ(Notes(), std::vector<std::string>{
                         "2 of the first 2 records have blank ICD-O-2 histology and behavior codes and an ICD-O-3 "
                         "histology that a run would replace with 9999: \"Only recode if ICD-0-3 Histology field is "
                         "blank filled\" keeps such records as they are."});
  form->frmPreview->Close();
}

}  // namespace
