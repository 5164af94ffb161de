// The window's life: construction, the key filter, closing, and the common
// way its handlers show an error.
#include "ConvertForm.h"

#include "EscapedErrors.h"
#include "ReviewForm.h"
#include "TemporaryReviewLists.h"
#include "ZdStartup.h"
#include "engine/ICDException.h"

using namespace vcl;

TfrmConvert* frmConvert = nullptr;

TfrmConvert::TfrmConvert(TComponent* Owner) : TForm(Owner), Examples(ExampleFoldersOfThisProgram()) {
  CreateControls();
  RemoveStaleTemporaryLists();
  Application->OnException = ShowEscapedException;
  ZdStartup();
  SettingsFileName = "";
}

TfrmConvert::~TfrmConvert() {
  // The review window gives up its list first; only then is the temporary file that may be behind
  // it dropped.
  frmReview->CloseList();
  DropTemporaryList();
  // Cleared only when it points at this window, so that another window's pointer survives.
  if (frmConvert == this) frmConvert = nullptr;
}

void TfrmConvert::ValidInt(TObject* Sender, char& Key) {
  if (namesShown_ && IsColumnBox(Sender)) return;  // a column name of delimited text
  constexpr char kBackspace = 8;
  bool isDigit = Key >= '0' && Key <= '9';
  // A zero makes the edit box drop the key: '7' and backspace pass, 'x' does not.
  if (!isDigit && Key != kBackspace) Key = 0;
}

void TfrmConvert::pbCancelClick(TObject* Sender) {
  FormDestroy(Sender);
  Close();
}

void TfrmConvert::ExitClick(TObject* Sender) {
  FormDestroy(Sender);
  Close();
}

void TfrmConvert::FormDestroy(TObject*) { ZdShutdown(); }

void TfrmConvert::ShowError(ICDException& error, const char* function, const char* owner) {
  // This handler's entry is added before the text is put together, so that the call path shown
  // includes it.
  error.AddCallPath(function, owner, nullptr);
  Application->MessageBox(MessageThenCallPath(error.GetMessage(), error.GetCallPath()), error.GetMessage(), MB_OK);
}
