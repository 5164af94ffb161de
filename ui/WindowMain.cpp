// Program entry of the window, started by icdconvert in its own place (see
// WindowProgram.h). It opens the conversion window and runs until it closes.
// `icdconvert FILE.cvt` arrives here with the file as the first argument: the
// window opens with that settings file loaded as File > Open... loads it; a
// file that cannot be read is reported in a message box and the window opens
// empty. An error that escapes the window is shown with the application's
// display of escaped exceptions (a box), and the program ends with 1.
// The arguments are taken from the layer, which hands them over in UTF-8 on
// every system (on Windows, whatever the code page). An unknown option (or a
// second file) is bad usage: one line on standard error, exit status 2,
// before anything else.
//
// A run cancelled in the window may still be waiting on its input when the
// window closes (BackgroundRun.h): the program then ends without waiting
// for it.
//
// Without a display the window cannot open: one line on standard error says
// so and that the command line works without one, and the program ends with 1
// (before the toolkit starts, which would otherwise abort).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "BackgroundRun.h"
#include "ConvertForm.h"
#include "EscapedErrors.h"
#include "WindowArguments.h"
#include "platform/text/ConsoleOutput.h"
#include "vcl/SysUtils.h"

using namespace vcl;

int main(int argc, char** argv) {
  const WindowArguments read = ReadWindowArguments(argc, argv);
  if (!read.error.empty()) {
    Print(stderr, "%s\n", WindowUsageLine(read.error).c_str());
    return 2;
  }
  std::string reason;
  if (!TApplication::CanShowWindows(reason)) {
    Print(stderr, "icdconvert: %s; the window needs one, but `icdconvert convert ...` works without one\n",
          reason.c_str());
    return 1;
  }
  int status = 0;
  try {
    Application->Initialize(argc, argv);
    Application->SetDesktopIdentity(ICD_APP_ID, "icdconvert");
    Application->CreateForm(frmConvert);
    if (read.file != 0) frmConvert->LoadSettingsFile(ParamStr(read.file));
    Application->Run();
  } catch (...) {
    Application->ShowException(EscapedErrorText(std::current_exception()));
    status = 1;
  }
  Application->Finalize();
  if (BackgroundRun::StillRunning() > 0) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
