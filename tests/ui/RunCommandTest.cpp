// Run from the window: the checks and their messages, the tidying of the
// fields, the texts handed to the run, a whole run byte for byte, and errors.
#include <gmock/gmock.h>

#include "../support/TempFolder.h"
#include "FormFixture.h"
#include "OsFile.h"
#include "OsLock.h"

namespace {

using Boxes = std::vector<std::pair<std::string, std::string>>;

// 20-character records: codes at 1-9, ICD-O-3 histology at 10, behavior at 14,
// flags at 15, conversion mark at 19, and an "x" at 20 that nothing touches.
const std::string kValid = "C50080003          x", kValidOut = "C500800038000300001x";
const std::string kReview1 = "C50081200          x", kReview1Out = "C500812008120110001x";
const std::string kBadBeh = "C50080004          x", kBadBehOut = "C500800049999900011x";

class RunTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    input = folder / "in.txt";
    output = folder / "out.txt";
    report = folder / "report.txt";
    PutFile(input, kValid + "\n");
  }

  void FillFields() {
    form->ebInputFile->Text = input;
    form->ebOutputFile->Text = output;
    form->ebReportFile->Text = report;
    form->ebSiteCol->Text = "1";
    form->ebHistCol->Text = "5";
    form->ebBehCol->Text = "9";
    form->ebInLength->Text = "20";
    form->ebICD3HistCol->Text = "10";
    form->ebICD3BehCol->Text = "14";
    form->ebFlagsCol->Text = "15";
    form->ebConversion->Text = "19";
    form->ebOutLength->Text = "20";
  }

  void Run() { desktop::Click(form->pbRun); }

  bool Ran() const { return std::filesystem::exists(output) || std::filesystem::exists(report); }

  TempFolder folder;
  std::string input, output, report;
};

const Boxes kFinished = {{"Finished", "Convert"}};

TEST_F(RunTest, AllFieldsEmptyGivesExactlyTheTwoInputFileBoxes) {
  Run();
  EXPECT_EQ(host.Boxes(), (Boxes{{"Input File Name must be specified.", "Error!"},
                                 {"Input File does not exsist.", "Error!"}}));
  for (const ShownMessage& m : host.messages) {
    EXPECT_EQ(m.flags, vcl::MB_OK);
    EXPECT_EQ(m.owner, form->Handle());
  }
}

// One field left blank (or holding only blanks) at a time: only its message,
// the field emptied by the tidying, nothing run, and the focus in that field
// (not on Run, where one more Enter would run again).
TEST_F(RunTest, FirstFailedCheckIsTheOnlyOneReported) {
  form->Show();
  struct Case {
    vcl::TEdit* TfrmConvert::*field;
    const char* message;
  } cases[] = {
      {&TfrmConvert::ebOutputFile, "Output File Name must be specified."},
      {&TfrmConvert::ebReportFile, "Report File Name must be specified."},
      {&TfrmConvert::ebSiteCol, "ICD-O-2 Topology Start Column must be specified."},
      {&TfrmConvert::ebHistCol, "ICD-O-2 Histology Start Column must be specified."},
      {&TfrmConvert::ebBehCol, "ICD-O-2 Behavior Column must be specified."},
      {&TfrmConvert::ebInLength, "Length of Input Record must be specified."},
      {&TfrmConvert::ebICD3HistCol, "ICD-O-3 Histology Start Column must be specified."},
      {&TfrmConvert::ebICD3BehCol, "ICD-O-3 Behavior Start Column must be specified."},
      {&TfrmConvert::ebOutLength, "Length of Output Record must be specified."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    host.messages.clear();
    FillFields();
    if (c.field != &TfrmConvert::ebOutLength) form->ebOutLength->Text = "";  // later checks are not made
    (form.get()->*c.field)->Text = " \t ";
    form->pbRun->SetFocus();
    Run();
    EXPECT_EQ(host.Boxes(), (Boxes{{c.message, "Error!"}}));
    EXPECT_EQ((form.get()->*c.field)->Text(), "");
    EXPECT_FALSE(Ran());
    EXPECT_EQ(desktop::Focused(form.get()), (form.get()->*c.field)->Name());
  }
}

// After "Finished" (and after the input file's own checks) the focus is in the
// Input File Name field: one more Enter does not run the conversion again.
TEST_F(RunTest, FocusAfterARunIsNotOnRun) {
  form->Show();
  for (const bool missingInput : {false, true}) {
    SCOPED_TRACE(missingInput);
    FillFields();
    if (missingInput) form->ebInputFile->Text = folder / "missing.txt";
    form->pbRun->SetFocus();
    Run();
    EXPECT_EQ(desktop::Focused(form.get()), "ebInputFile");
    std::filesystem::remove(output);
    std::filesystem::remove(report);
    desktop::Press(form->ebInputFile, desktop::Key::Return);
    EXPECT_FALSE(Ran());
  }
}

TEST_F(RunTest, MissingInputFileIsReportedAlone) {
  FillFields();
  form->ebInputFile->Text = folder / "missing.txt";
  form->ebOutputFile->Text = "";
  Run();
  EXPECT_EQ(host.Boxes(), (Boxes{{"Input File does not exsist.", "Error!"}}));
  EXPECT_FALSE(Ran());
}

TEST_F(RunTest, WholeRunFromTheWindow) {
  PutFile(input, kValid + "\r\n" + kReview1 + "\n" + kBadBeh);
  FillFields();
  Run();
  // "Finished", and a line on the records that need review and where they are shown.
  EXPECT_EQ(host.Boxes(), (Boxes{{"Finished\n2 records need review: see Review > Records for Review...", "Convert"}}));
  EXPECT_EQ(GetFile(output), kValidOut + "\r\n" + kReview1Out + "\r\n" + kBadBehOut);
  EXPECT_EQ(GetFile(report),
            "             Conversion Program Results\r\n"
            "Records read from input file:                   3\r\n"
            "Records written to converted file:              3\r\n"
            "Records not converted:                          1\r\n"
            "\r\n"
            "Hand review = 1:                                1\r\n"
            "Hand review = 2:                                0\r\n"
            "ICD-O-2 Site code Out of Range:                 0\r\n"
            "Invalid ICD-O-2 Histology codes:                0\r\n"
            "Invalid ICD-O-2 Behavior codes:                 1\r\n");
  EXPECT_FALSE(desktop::BusyCursorShown());
  EXPECT_TRUE(host.progress.empty());  // a quick run shows no progress window
  EXPECT_EQ(form->ebInputFile->Text(), input);  // fields stay as they were
  EXPECT_EQ(form->ebConversion->Text(), "19");
}

TEST_F(RunTest, FieldsAreTidiedExceptTheConversionFlagColumn) {
  FillFields();
  form->ebInputFile->Text = "  " + input + "\t";
  form->ebSiteCol->Text = " 1 ";
  form->ebFlagsCol->Text = " 15";
  form->ebConversion->Text = "  ";  // not tidied, not empty: read as 0, so no mark
  Run();
  EXPECT_EQ(host.Boxes(), kFinished);
  EXPECT_EQ(form->ebInputFile->Text(), input);
  EXPECT_EQ(form->ebSiteCol->Text(), "1");
  EXPECT_EQ(form->ebFlagsCol->Text(), "15");
  EXPECT_EQ(form->ebConversion->Text(), "  ");
  EXPECT_EQ(GetFile(output), "C50080003800030000 x\r\n");
}

TEST_F(RunTest, OptionalColumnsAndTheOnlyIfBlankOption) {
  struct Case {
    const char* flags;
    const char* conversion;
    bool onlyIfBlank;
    std::string record, out;
  } cases[] = {
      {"", "", false, kValid, "C5008000380003     x"},
      {"15", "", false, kValid, "C50080003800030000 x"},
      {"", "19", false, kValid, "C5008000380003    1x"},
      {"15", "19", false, kValid, kValidOut},
      {"15", "19", true, kValid, kValidOut},                                // blank field: converted
      {"15", "19", true, "C500800031234X     x", "C500800031234X     x"},  // kept as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record + " flags '" + c.flags + "' mark '" + c.conversion + "'");
    host.messages.clear();
    PutFile(input, c.record + "\n");
    FillFields();
    form->ebFlagsCol->Text = c.flags;
    form->ebConversion->Text = c.conversion;
    form->cbSkip->Checked = c.onlyIfBlank;
    Run();
    EXPECT_EQ(host.Boxes(), kFinished);
    EXPECT_EQ(GetFile(output), c.out + "\r\n");
  }
}

TEST_F(RunTest, EngineErrorShowsItsCallPathUnderItsMessageAndIsPrinted) {
  PutFile(input, kValid + "\n" + std::string("C50080003\0         x\n", 21));
  FillFields();
  ::testing::internal::CaptureStdout();
  Run();
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(host.Boxes(), (Boxes{{"ICD-O-3 Histology string is not length 4\r\n\r\n"
                                  "Convert() of TConvert\r\nWrapper() of Cwrapper\r\npbRunClick of TfrmMain",
                                  "ICD-O-3 Histology string is not length 4"}}));
  EXPECT_EQ(host.messages[0].flags, vcl::MB_OK);
  EXPECT_THAT(printed, ::testing::StartsWith("ICD Conversion Exception: \n"
                                             "  Message:   ICD-O-3 Histology string is not length 4\n"));
  EXPECT_THAT(printed, ::testing::HasSubstr("pbRunClick of TfrmMain\n  Level:     0\n\n"));
  EXPECT_EQ(GetFile(output), kValidOut + "\r\n");
  EXPECT_EQ(GetFile(report), "");
  EXPECT_FALSE(desktop::BusyCursorShown());
}

// Runs the batch run refuses before touching any file: shown like any run
// error, and the next click runs normally.
TEST_F(RunTest, RefusedRunIsShownAndTheWindowStaysUsable) {
  struct Case {
    const char* what;
    vcl::TEdit* TfrmConvert::*field;
    std::string text;
  } cases[] = {
      {"a folder passes the existence check but is no input", &TfrmConvert::ebInputFile, folder.Path().string()},
      {"four characters from 18 do not fit in 20", &TfrmConvert::ebICD3HistCol, "18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.messages.clear();
    FillFields();
    (form.get()->*c.field)->Text = c.text;
    ::testing::internal::CaptureStdout();
    Run();
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::StartsWith("ICD Conversion Exception: \n"));
    ASSERT_EQ(host.messages.size(), 1u);
    // The whole message heads the text, whatever a window manager does with the caption.
    EXPECT_EQ(host.messages[0].text.substr(0, host.messages[0].caption.size() + 4), host.messages[0].caption + "\r\n\r\n");
    EXPECT_THAT(host.messages[0].text, ::testing::EndsWith("Wrapper() of Cwrapper\r\npbRunClick of TfrmMain"));
    EXPECT_FALSE(Ran());
    EXPECT_FALSE(desktop::BusyCursorShown());
  }
  host.messages.clear();
  FillFields();
  Run();
  EXPECT_EQ(host.Boxes(), kFinished);
}

// A record cut short at the end of the input is not converted, and the
// "Finished" box says so on a second line.
TEST_F(RunTest, RecordCutShortIsNamedUnderFinished) {
  PutFile(input, kValid + "\r\n" + "C500800\r\n");
  FillFields();
  Run();
  EXPECT_EQ(host.Boxes(),
            (Boxes{{"Finished\nThe last 7 bytes of the input do not make a whole record and were not converted.",
                    "Convert"}}));
  EXPECT_EQ(GetFile(output), kValidOut + "\r\n");
}

// An output that another run is writing is refused before it is touched.
TEST_F(RunTest, OutputInUseByAnotherRunIsRefused) {
  PutFile(output, "another run's records");
  const int other = os::OpenFile(output.c_str(), os::OpenMode{.write = true});
  ASSERT_EQ(os::ClaimFile(other), os::LockResult::kLocked);
  FillFields();
  ::testing::internal::CaptureStdout();
  Run();
  ::testing::internal::GetCapturedStdout();
  os::CloseFile(other);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Output File \"" + output + "\" is in use by another run.");
  EXPECT_EQ(GetFile(output), "another run's records");
  EXPECT_FALSE(desktop::BusyCursorShown());
}

}  // namespace
