// The three Browse buttons: each fills its file-name field from a file
// dialog. A cancelled dialog leaves the field as it was. The dialog starts in
// the folder of the name in the field, when that folder exists (its name box
// stays empty).
#include "ConvertForm.h"

#include "FieldFolder.h"
#include "ZdFileName.h"
#include "engine/ICDException.h"

using namespace vcl;

namespace {

constexpr const char* kAllFiles = "All Files (*.*)|*.*";
constexpr const char* kNaaccrXmlFiles = "NAACCR XML (*.xml;*.xml.gz)|*.xml;*.xml.gz|All Files (*.*)|*.*";
constexpr const char* kDelimitedTextFiles =
    "Delimited text (*.csv;*.tsv;*.txt;*.csv.gz)|*.csv;*.tsv;*.txt;*.csv.gz|All Files (*.*)|*.*";

}  // namespace

void TfrmConvert::pbInputBrowseClick(TObject*) {
  try {
    Browse(OpenDialog, ofFileMustExist, "Select Input File", ebInputFile);
  } catch (ICDException& x) {
    ShowError(x, "pbInputBrowseClick", "TfrmMain");
  }
}

void TfrmConvert::pbOutputBrowseClick(TObject*) {
  try {
    Browse(SaveDialog, ofOverwritePrompt, "Save Output File As", ebOutputFile);
  } catch (ICDException& x) {
    ShowError(x, "pbOutputBrowseClick", "TfrmMain");
  }
}

void TfrmConvert::pbReportBrowseClick(TObject*) {
  try {
    Browse(SaveDialog, ofOverwritePrompt, "Save Report File As", ebReportFile);
  } catch (ICDException& x) {
    ShowError(x, "pbReportBrowseClick", "TfrmMain");
  }
}

// The field's text is parsed as a file name before the dialog opens: a text
// the file name object rejects stops the chooser with that error, and the
// field keeps its text. The save dialog is shared with the settings-file
// commands; its default extension is cleared so that a data file chosen here
// never gets the settings file's extension appended.
void TfrmConvert::Browse(TOpenDialog* dialog, TOpenOption option, const char* title, TEdit* field) {
  const bool records = field != ebReportFile;
  dialog->Filter = records && NaaccrXmlChosen()      ? kNaaccrXmlFiles
                   : records && DelimitedTextChosen() ? kDelimitedTextFiles
                                                      : kAllFiles;
  dialog->Options << option;
  dialog->Title = title;
  dialog->FileName = "";
  dialog->DefaultExt = "";
  ZdFileName current(field->Text().c_str());
  dialog->InitialDir = FolderOfName(field->Text());
  if (!dialog->Execute()) return;
  field->Text = dialog->FileName;
  field->Text = Trim(field->Text);
}
