// Program entry of icdconvert. `convert`, `--help` and `--version` go to the
// command line; anything else opens the conversion window and runs until it
// closes. `icdconvert FILE.cvt` opens the window with that settings file
// loaded as File > Open... loads it; a file that cannot be read is reported in
// a message box and the window opens empty. An error that escapes the start-up of the window is shown with the
// application's display of escaped exceptions; the program still ends with 0.
#include <exception>

#include "ConvertForm.h"
#include "EscapedErrors.h"
#include "cli/CommandLine.h"

using namespace vcl;

int main(int argc, char** argv) {
  if (IsCommandLineRequest(argc, argv)) return RunCommandLine(argc, argv);
  try {
    Application->Initialize(argc, argv);
    Application->CreateForm(frmConvert);
    if (argc >= 2) frmConvert->LoadSettingsFile(argv[1]);
    Application->Run();
  } catch (...) {
    Application->ShowException(EscapedErrorText(std::current_exception()));
  }
  Application->Finalize();
  return 0;
}
