// The File menu's settings-file commands: Clear, Open..., Save, Save As....
//
// They move the eleven settings-file values between the edit boxes and a
// ".cvt" file, with the record format choice (kept only when it is not
// fixed-width records, so a fixed-width settings file is as it always was),
// the separator and column names of delimited text (kept when set; the column
// boxes hold either set, RecordFormatChoice.cpp)
// and the added review settings (the review window's file name and ID
// columns; saved only when set). The only-if-blank box is saved when it is
// checked, and set by a file that holds its key; a file without the key, and
// Clear, leave it as it is. The conversion column is never saved, loaded or
// cleared. SettingsFileName names the file last opened or saved: Save writes
// straight to it, or asks for a name when it is empty.
//
// Opening reads the whole file before any box changes, so a file that cannot
// be read is reported and leaves the boxes and SettingsFileName as they were.
// The file is read on a thread of its own: one that another program holds
// locked (the reading waits for its lock) keeps the windows painting under the
// busy cursor, and after kLockPatience a window says what is waited for; its
// Cancel gives up (the reading is left to end on its own, and nothing changes).
// Saving replaces the file atomically: a save that fails is reported with the
// file and the reason, and any earlier file stays byte for byte as it was.
#include "ConvertForm.h"
#include "ReviewForm.h"

#include <chrono>
#include <memory>
#include <optional>

#include "BackgroundRun.h"
#include "EscapedErrors.h"
#include "HourGlass.h"
#include "OsPath.h"
#include "OsReplace.h"
#include "ZdException.h"
#include "ZdFileName.h"
#include "engine/ICDException.h"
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
    {cvt::Field::InLength, &TfrmConvert::ebInLength},
    {cvt::Field::OutLength, &TfrmConvert::ebOutLength},
};

// The column boxes: the key of their fixed-width column and of their column
// name. The conversion column has neither: it is never kept.
struct ColumnKeys {
  TEdit* TfrmConvert::*box;
  cvt::Field column;
  cvt::Field name;
};

constexpr ColumnKeys kColumnKeys[] = {
    {&TfrmConvert::ebSiteCol, cvt::Field::SiteCol, cvt::Field::SiteField},
    {&TfrmConvert::ebHistCol, cvt::Field::HistCol, cvt::Field::HistField},
    {&TfrmConvert::ebBehCol, cvt::Field::BehCol, cvt::Field::BehField},
    {&TfrmConvert::ebICD3HistCol, cvt::Field::ICD3HistCol, cvt::Field::ICD3HistField},
    {&TfrmConvert::ebICD3BehCol, cvt::Field::ICD3BehCol, cvt::Field::ICD3BehField},
    {&TfrmConvert::ebFlagsCol, cvt::Field::FlagsCol, cvt::Field::FlagsField},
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

// Whether the message names the file as given or by its full path (which
// may be spelt otherwise: on Windows with backslashes for slashes).
bool NamesTheFile(const std::string& message, const std::string& fileName) {
  if (message.find(fileName) != std::string::npos) return true;
  try {
    ZdFileName full(fileName.c_str());
    return message.find(full.GetFullPath()) != std::string::npos;
  } catch (ZdException&) {
    return false;
  }
}

// A reading error that does not name the file (a damaged line, say) is told
// with the file's name, so that the user knows which file to mend.
void NameTheFile(ZdException& error, const std::string& fileName) {
  const std::string message = error.GetMessage();
  if (NamesTheFile(message, fileName)) return;
  error.SetMessage("Settings File \"%s\" cannot be read: %s", fileName.c_str(), message.c_str());
}

// How long a settings file may keep the window waiting before it says why.
constexpr std::chrono::milliseconds kLockPatience{1000};
// How often the windows paint while the file is waited for.
constexpr std::chrono::milliseconds kPaintTime{15};

// The name of the file without its folder.
std::string LastPart(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// Reads the settings file (see above); false when the person gave up
// waiting. Raises what the reading raised.
bool ReadWithoutFreezing(const std::string& fileName, cvt::ConversionSettings& settings) {
  auto read = std::make_shared<cvt::ConversionSettings>();
  BackgroundRun reading([fileName, read](RunObserver&) { *read = cvt::ReadSettings(fileName); });
  bool done = false;
  {
    HourGlass busy;
    const auto start = std::chrono::steady_clock::now();
    while (!(done = reading.WaitFor(kPaintTime)) && std::chrono::steady_clock::now() - start < kLockPatience)
      Application->ProcessMessagesWithoutInput();
  }
  if (!done) {
    std::unique_ptr<TProgressWindow> window = Application->ShowProgress(
        "Open", "Waiting for \"" + LastPart(fileName) + "\", which another program holds locked...");
    while (!reading.WaitFor(kPaintTime)) {
      if (window != nullptr && window->CancelRequested()) {
        reading.Abandon(nullptr);
        return false;
      }
      if (window != nullptr) window->SetPosition(-1);
      Application->ProcessMessages();
    }
  }
  reading.Finish();
  settings = *read;
  return true;
}

}  // namespace

cvt::ConversionSettings TfrmConvert::BoxTexts() const {
  cvt::ConversionSettings settings;
  for (const SettingsBox& b : kSettingsBoxes) settings[b.field] = (this->*b.box)->Text();
  for (const ColumnKeys& c : kColumnKeys) {
    settings[c.column] = ColumnText(c.box, false);
    settings[c.name] = ColumnText(c.box, true);
  }
  settings[cvt::Field::Separator] = SeparatorName();
  for (const ReviewBox& b : kReviewBoxes) settings[b.field] = (frmReview->*b.box)->Text();
  settings[cvt::Field::RecordFormat] = RecordFormatName();
  settings[cvt::Field::OnlyIfBlank] = cvt::OnlyIfBlankText(cbSkip->Checked);
  return settings;
}

void TfrmConvert::PutIntoBoxes(const cvt::ConversionSettings& settings) {
  for (const SettingsBox& b : kSettingsBoxes) (this->*b.box)->Text = settings[b.field];
  for (const ColumnKeys& c : kColumnKeys) {
    SetColumnText(c.box, false, settings[c.column]);
    SetColumnText(c.box, true, settings[c.name]);
  }
  ChooseSeparator(settings[cvt::Field::Separator]);
  for (const ReviewBox& b : kReviewBoxes) (frmReview->*b.box)->Text = settings[b.field];
  ChooseRecordFormat(settings[cvt::Field::RecordFormat]);
  if (const std::optional<bool> onlyIfBlank = cvt::OnlyIfBlankFrom(settings[cvt::Field::OnlyIfBlank]))
    cbSkip->Checked = *onlyIfBlank;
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

// An installed example is read from the user's copy (ExampleCopy.h), which
// then is the current settings file, and its folder the current folder (as
// File > Open... makes the folder of the file it opens), so that the
// example's relative names lead into the copy; the first time, a box says
// where the copy is. A copy that cannot be made is told, and the example
// itself is read.
std::string TfrmConvert::SettingsFileToRead(const std::string& FileName) {
  const ExampleCopy copy = UserCopyOfExample(FileName, Examples);
  if (copy.file != FileName) os::SetCurrentFolder(os::FolderOf(copy.file).c_str());
  const std::string folder = "\"" + Examples.user + "\"";
  if (!copy.problem.empty())
    Application->MessageBox("The examples could not be copied to " + folder + ", where a run could write its files: " +
                                copy.problem + ".\r\n\r\n" + FileName + " is opened where it is installed.",
                            "Examples", MB_OK);
  else if (copy.copied)
    Application->MessageBox("The examples were copied to " + folder + ", so that a run writes its files there: the "
                                "installed ones stay as they are.\r\n\r\n" + copy.file + " is opened.",
                            "Examples", MB_OK);
  return copy.file;
}

bool TfrmConvert::LoadSettingsFile(const std::string& Named) {
  const std::string FileName = SettingsFileToRead(Named);
  cvt::ConversionSettings settings;
  try {
    if (!ReadWithoutFreezing(FileName, settings)) return false;
  } catch (ZdException& x) {
    x.AddCallPath("LoadSettingsFile", "TfrmConvert", nullptr);
    NameTheFile(x, FileName);
    Application->MessageBox(MessageThenCallPath(x.GetMessage(), x.GetCallPath()), x.GetMessage(), MB_OK);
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
