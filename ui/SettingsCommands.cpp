// The File menu's settings-file commands: Clear, Open..., Save, Save As....
//
// They move the eleven settings-file values between the edit boxes and a
// ".cvt" file, with the record format choice (kept only when it is not
// fixed-width records, so a fixed-width settings file is as it always was)
// and the added review settings (the review window's file name and ID
// columns; saved only when set); the conversion column and the
// only-if-blank box are never saved, loaded or cleared. SettingsFileName names the file last opened or
// saved: Save writes straight to it, or asks for a name when it is empty.
//
// Opening reads the whole file before any box changes, so a file that cannot
// be read is reported and leaves the boxes and SettingsFileName as they were.
// Saving replaces the file atomically: a save that fails is reported with the
// file and the reason, and any earlier file stays byte for byte as it was.
#include "ConvertForm.h"
#include "ReviewForm.h"

#include "ZdException.h"
#include "batch/ICDException.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsWriter.h"

using namespace vcl;

namespace {

constexpr const char* kSettingsFilter = "Conversion Settings (*.cvt)|*.cvt";

// The edit box of each settings-file value, in the order of the file.
struct SettingsBox {
  cvt::Field field;
  TEdit* TfrmConvert::*box;
};

constexpr SettingsBox kSettingsBoxes[] = {
    {cvt::Field::InputFile, &TfrmConvert::ebInputFile},
    {cvt::Field::OutputFile, &TfrmConvert::ebOutputFile},
    {cvt::Field::ReportFile, &TfrmConvert::ebReportFile},
    {cvt::Field::SiteCol, &TfrmConvert::ebSiteCol},
    {cvt::Field::HistCol, &TfrmConvert::ebHistCol},
    {cvt::Field::BehCol, &TfrmConvert::ebBehCol},
    {cvt::Field::InLength, &TfrmConvert::ebInLength},
    {cvt::Field::ICD3HistCol, &TfrmConvert::ebICD3HistCol},
    {cvt::Field::ICD3BehCol, &TfrmConvert::ebICD3BehCol},
    {cvt::Field::FlagsCol, &TfrmConvert::ebFlagsCol},
    {cvt::Field::OutLength, &TfrmConvert::ebOutLength},
};

// The boxes of the added keys, in the review window.
struct ReviewBox {
  cvt::Field field;
  TEdit* TfrmReview::*box;
};

constexpr ReviewBox kReviewBoxes[] = {
    {cvt::Field::ReviewFile, &TfrmReview::ebReviewFile},
    {cvt::Field::IdCol, &TfrmReview::ebIdCol},
    {cvt::Field::IdLength, &TfrmReview::ebIdLength},
    {cvt::Field::Id2Col, &TfrmReview::ebId2Col},
    {cvt::Field::Id2Length, &TfrmReview::ebId2Length},
};

}  // namespace

cvt::ConversionSettings TfrmConvert::BoxTexts() const {
  cvt::ConversionSettings settings;
  for (const SettingsBox& b : kSettingsBoxes) settings[b.field] = (this->*b.box)->Text();
  for (const ReviewBox& b : kReviewBoxes) settings[b.field] = (frmReview->*b.box)->Text();
  settings[cvt::Field::RecordFormat] = RecordFormatName();
  return settings;
}

void TfrmConvert::PutIntoBoxes(const cvt::ConversionSettings& settings) {
  for (const SettingsBox& b : kSettingsBoxes) (this->*b.box)->Text = settings[b.field];
  for (const ReviewBox& b : kReviewBoxes) (frmReview->*b.box)->Text = settings[b.field];
  ChooseRecordFormat(settings[cvt::Field::RecordFormat]);
}

void TfrmConvert::ClearClick(TObject*) {
  try {
    PutIntoBoxes(cvt::ConversionSettings{});
    SettingsFileName = "";
  } catch (ICDException& x) {
    ShowError(x, "ClearClick", "TfrmMain");
  }
}

void TfrmConvert::OpenClick(TObject*) {
  try {
    OpenDialog->Filter = kSettingsFilter;
    OpenDialog->Options << ofFileMustExist;
    OpenDialog->Title = "Select Conversion Setting File";
    OpenDialog->FileName = "";
    if (!OpenDialog->Execute()) return;
    LoadSettingsFile(OpenDialog->FileName);
  } catch (ICDException& x) {
    ShowError(x, "OpenClick", "TfrmMain");
  }
}

bool TfrmConvert::LoadSettingsFile(const std::string& FileName) {
  cvt::ConversionSettings settings;
  try {
    settings = cvt::ReadSettings(FileName);
  } catch (ZdException& x) {
    x.AddCallPath("LoadSettingsFile", "TfrmConvert", nullptr);
    Application->MessageBox(x.GetCallPath(), x.GetMessage(), MB_OK);
    return false;
  }
  PutIntoBoxes(settings);
  SettingsFileName = FileName.c_str();
  return true;
}

void TfrmConvert::SaveClick(TObject*) {
  try {
    if (SettingsFileName.GetIsEmpty())
      MySaveAs();
    else
      WriteSettingsFile();
  } catch (ICDException& x) {
    ShowError(x, "SaveClick", "TfrmMain");
  }
}

void TfrmConvert::SaveAsClick(TObject*) {
  try {
    MySaveAs();
  } catch (ICDException& x) {
    x.AddCallPath("SaveAsClick", "TfrmConvert", nullptr);
    throw;
  }
}

// A confirmed name becomes the current settings file before it is written, and
// stays so when the write fails.
void TfrmConvert::MySaveAs() {
  try {
    SaveDialog->DefaultExt = "*.cvt";
    SaveDialog->Filter = kSettingsFilter;
    SaveDialog->Options << ofOverwritePrompt;
    SaveDialog->Title = "Save Conversion Setting File As";
    SaveDialog->FileName = "";
    if (!SaveDialog->Execute()) return;
    SettingsFileName = SaveDialog->FileName.c_str();
    WriteSettingsFile();
  } catch (ICDException& x) {
    ShowError(x, "MySaveAs", "TfrmConvert");
  }
}

void TfrmConvert::WriteSettingsFile() {
  try {
    cvt::WriteSettings(SettingsFileName.GetCString(), BoxTexts());
  } catch (const cvt::FileWriteError& x) {
    Application->MessageBox("Settings File " + std::string(x.what()), "Error!", MB_OK);
  } catch (ICDException& x) {
    ShowError(x, "MySaveAs", "TfrmConvert");
  }
}
