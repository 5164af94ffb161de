// Program entry of the window, started by icdconvert in its own place (see
// WindowProgram.h). It opens the conversion window and runs until it closes.
// `icdconvert FILE.cvt` arrives here with the file as the first argument: the
// window opens with that settings file loaded as File > Open... loads it; a
// file that cannot be read is reported in a message box and the window opens
// empty. An error that escapes the start-up of the window is shown with the
// application's display of escaped exceptions; the program still ends with 0.
// The arguments are taken from the layer, which hands them over in UTF-8 on
// every system (on Windows, whatever the code page).
#include <exception>

#include "ConvertForm.h"
#include "EscapedErrors.h"
#include "vcl/SysUtils.h"

using namespace vcl;

int main(int argc, char** argv) {
  try {
    Application->Initialize(argc, argv);
    Application->SetDesktopIdentity(ICD_APP_ID, "icdconvert");
    Application->CreateForm(frmConvert);
    if (ParamCount() >= 1) frmConvert->LoadSettingsFile(ParamStr(1));
    Application->Run();
  } catch (...) {
    Application->ShowException(EscapedErrorText(std::current_exception()));
  }
  Application->Finalize();
  return 0;
}
