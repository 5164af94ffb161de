// TfrmConvert: the conversion window. It holds every setting of a run (three
// file names, the code columns of the input and output records, the two
// record lengths and the only-if-blank option), runs the conversion, fills
// the file names from file dialogs, and keeps the name of the settings file
// last opened or saved. Every error a handler meets reaches the user in a
// message box; the window stays usable afterwards.
//
// Beyond that, each run lists the records a person must review, and the
// Review menu shows them (ReviewForm.h): in the Review File Name when one is
// given (then the end of the run offers to show them), else in a temporary
// file that the window removes when the next run replaces it or the window
// goes (the lists of windows that were killed go when a window next starts).
// A temporary list never makes a run fail and holds at most
// review::ReviewList::kMaxRows records, so that it can always be shown.
//
// A run's boxes ("Error!", "Finished", ...) leave the keyboard focus on the
// field they are about (the Input File Name when none), never on Run, so that
// one more Enter does not run the whole conversion again.
//
// A run refused because this user may not write where its output, report or
// review list is named (a read-only folder) says so before any file is
// written and offers to choose another place for that file; a place chosen,
// it runs again. An installed example is opened from the user's own copy
// (ExampleCopy.h), so that its run writes where the user may write.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "ExampleCopy.h"
#include "batch/RunReport.h"
#include "formats/RecordFormats.h"
#include "library/IcdConvert.h"
#include "ZdString.h"
#include "settings/ConversionSettings.h"
#include "vcl/Vcl.h"

class ICDException;
class TfrmPreview;
class TfrmReview;

class TfrmConvert : public vcl::TForm {
 public:
  // Builds the window and its controls, then starts the foundation library.
  explicit TfrmConvert(vcl::TComponent* Owner);
  ~TfrmConvert() override;

  vcl::TGroupBox* GroupBox1;
  vcl::TLabel* Label1;
  vcl::TEdit* ebInputFile;
  vcl::TButton* pbInputBrowse;
  vcl::TLabel* Label2;
  vcl::TEdit* ebSiteCol;
  vcl::TLabel* Label3;
  vcl::TEdit* ebHistCol;
  vcl::TLabel* Label4;
  vcl::TEdit* ebBehCol;
  vcl::TLabel* Label5;
  vcl::TEdit* ebInLength;
  // The record format of the input, in a corner of GroupBox1 that the
  // fixed-width layout leaves empty; for delimited text, its separator.
  vcl::TGroupBox* GroupBox4;
  vcl::TRadioButton* rbFixedWidth;
  vcl::TRadioButton* rbNaaccrXml;
  vcl::TRadioButton* rbDelimitedText;
  vcl::TLabel* Label15;
  vcl::TComboBox* cbSeparator;

  vcl::TGroupBox* GroupBox2;
  vcl::TLabel* Label6;
  vcl::TEdit* ebOutputFile;
  vcl::TButton* pbOutputBrowse;
  vcl::TLabel* Label7;
  vcl::TEdit* ebICD3HistCol;
  vcl::TLabel* Label8;
  vcl::TEdit* ebICD3BehCol;
  vcl::TLabel* Label13;
  vcl::TLabel* Label14;
  vcl::TEdit* ebConversion;
  vcl::TLabel* Label9;
  vcl::TLabel* Label12;
  vcl::TEdit* ebFlagsCol;
  vcl::TLabel* Label10;
  vcl::TEdit* ebOutLength;

  vcl::TGroupBox* GroupBox3;
  vcl::TLabel* Label11;
  vcl::TEdit* ebReportFile;
  vcl::TButton* pbReportBrowse;

  vcl::TButton* pbRun;
  vcl::TButton* pbCancel;
  vcl::TCheckBox* cbSkip;

  vcl::TMainMenu* MainMenu;
  vcl::TMenuItem* File1;
  vcl::TMenuItem* Clear;
  vcl::TMenuItem* Open;
  vcl::TMenuItem* Save;
  vcl::TMenuItem* SaveAs;
  vcl::TMenuItem* Exit;
  vcl::TMenuItem* Review1;
  vcl::TMenuItem* Preview1;
  vcl::TMenuItem* RecordsForReview;

  vcl::TOpenDialog* OpenDialog;
  vcl::TSaveDialog* SaveDialog;

  // The review list window and the review settings of a run.
  TfrmReview* frmReview;
  // The preview of the first records (Review > Preview..., Ctrl+P).
  TfrmPreview* frmPreview;

  // Key filter of the nine numeric fields: digits and backspace only. With
  // delimited text the seven column fields hold column names and take any key.
  void ValidInt(vcl::TObject* Sender, char& Key);
  void pbRunClick(vcl::TObject* Sender);
  void pbCancelClick(vcl::TObject* Sender);
  // A record format was chosen: the column and length boxes are enabled for
  // fixed-width records; for delimited text the column boxes hold column
  // names (each format keeps its own texts), their labels call them so, an
  // empty box shows the NAACCR name it takes, and the lengths do not apply.
  void RecordFormatClick(vcl::TObject* Sender);
  void pbInputBrowseClick(vcl::TObject* Sender);
  void pbOutputBrowseClick(vcl::TObject* Sender);
  void pbReportBrowseClick(vcl::TObject* Sender);
  void ClearClick(vcl::TObject* Sender);
  void OpenClick(vcl::TObject* Sender);
  void SaveClick(vcl::TObject* Sender);
  void SaveAsClick(vcl::TObject* Sender);
  void ExitClick(vcl::TObject* Sender);
  void RecordsForReviewClick(vcl::TObject* Sender);
  void PreviewClick(vcl::TObject* Sender);
  // Shuts the foundation library down; Cancel and Exit call it before closing.
  void FormDestroy(vcl::TObject* Sender);

  // Loads a settings file into the eleven settings boxes and makes it the
  // current settings file, as File > Open... does with the name it is given
  // (an installed example: the user's copy of it, see Examples).
  // A file that cannot be read is shown in a message box (its message, which
  // names the file, as the caption; the message and the call path as the
  // text) and changes nothing; returns false. A file that another program
  // holds locked is waited for with the windows painting; after a moment a
  // window says what is waited for, and its Cancel gives up (false, nothing
  // changed).
  bool LoadSettingsFile(const std::string& FileName);

  // The examples installed with the program and the user's copy of them
  // (ExampleCopy.h): a settings file opened from the first is loaded from
  // the second. Found from the program's own place; tests set their own.
  ExampleFolders Examples;

 private:
  void CreateControls();

  // Record format choice.
  bool NaaccrXmlChosen() const;
  bool DelimitedTextChosen() const;
  bool FixedWidthChosen() const { return !NaaccrXmlChosen() && !DelimitedTextChosen(); }
  // Puts the column names (true) or the fixed-width columns (false) into the
  // column boxes, keeping the other set for a return.
  void ShowColumnNames(bool names);
  // The text of a column box in the set asked for, shown or kept.
  std::string ColumnText(vcl::TEdit* TfrmConvert::*box, bool names) const;
  void SetColumnText(vcl::TEdit* TfrmConvert::*box, bool names, const std::string& text);
  // The separator choice as settings files and the command line name it ("" for
  // the header row's), and back.
  std::string SeparatorName() const;
  void ChooseSeparator(const std::string& name);
  void FillSeparatorList();
  bool IsColumnBox(const vcl::TObject* control) const;
  // The name kept in settings files ("" for fixed-width records), and back.
  std::string RecordFormatName() const;
  void ChooseRecordFormat(const std::string& name);

  // Run command.
  void TidyFields();
  // Shows the first failed check; the focus then goes to its field.
  bool FieldsAreValid();
  // A column name of delimited text that cannot be one ("0"): its message.
  bool ColumnNamesAreValid();
  // False when the input is recognisably of another record format and the
  // user did not switch to it.
  bool InputFitsTheChosenFormat();
  // Runs the conversion of the chosen record format with the field texts and
  // tells how it ended (RunCommand.cpp).
  struct RunEnd;
  RunEnd RunConversion();
  // The request of a run from the fields, for the chosen record format.
  ConversionRequest RunRequest() const;
  // Says why the run was refused and offers to choose another place for the
  // file it could not create; true when one was chosen (in its field).
  bool ChooseAnotherPlace(const icd::Result& refused);

  // The request and record format a run would be made with from the fields
  // as they stand (trimmed as Run trims them), for the preview.
  ConversionRequest PreviewRequest() const;
  const RecordFormat& ChosenRecordFormat(const std::string& input) const;

  // The review list of a run: the Review File Name, or a temporary list of
  // the window's own when none is given (its rows limited to what the review
  // window shows); then what the run listed.
  void ChooseReviewList(ConversionRequest& request);
  // The ID columns of the review settings, "0" for an empty one.
  void TakeIdColumns(ConversionRequest& request) const;
  void KeepReviewList(const icd::Result& result);
  void OfferReviewList();
  void DropTemporaryList();

  // File choosers: the dialog starts in the folder of the name in the field.
  void Browse(vcl::TOpenDialog* dialog, vcl::TOpenOption option, const char* title,
              vcl::TEdit* field);

  // Settings-file commands.
  std::string SettingsFileToRead(const std::string& FileName);
  cvt::ConversionSettings BoxTexts() const;
  void PutIntoBoxes(const cvt::ConversionSettings& settings);
  void MySaveAs();
  void WriteSettingsFile();

  // Adds the handler's call-path entry and shows the error: its message as
  // the caption, and as the text the message in full above the call path (a
  // window manager may cut a long caption or show none).
  void ShowError(ICDException& error, const char* function, const char* owner);

  ZdString SettingsFileName;

  vcl::TWinControl* focusAfterRun_ = nullptr;  // where a run's boxes leave the focus

  std::string listedFile_;      // the review list of the last run; empty: none
  std::int64_t listedCount_ = 0;   // records listed in it
  std::int64_t neededCount_ = 0;   // records that needed review (more when a temporary list was full)
  bool listedInNamedFile_ = false;
  std::string temporaryList_;   // a temporary list this window made; empty: none

  // The seven boxes that hold a column number for fixed-width records and a
  // column name for delimited text (RecordFormatChoice.cpp lists them).
  static constexpr std::size_t kColumnBoxCount = 7;
  static constexpr std::size_t kSwappedCaptionCount = 9;  // their labels and the two notes "Optional - ..."
  bool namesShown_ = false;  // the column boxes show column names
  std::array<std::string, kColumnBoxCount> keptColumnTexts_;  // the set not shown
  std::array<std::string, kSwappedCaptionCount> keptCaptions_;  // likewise; empty: the names' captions
};

extern TfrmConvert* frmConvert;
