// A newcomer's first run with the installed program, as the installer test
// plays it (packaging/windows/check_installer.sh). Copied into the install
// folder beside icdconvert-window.exe, it finds the installed examples as the
// window program does; started in the documents folder, as the Start-menu
// entry starts the window, it chooses File > Open... with the installed
// examples\sample.cvt, then Run, answering every box as a person would (OK),
// and checks that the run ended in "Finished" with the output and report in
// the user's copy of the examples. Exit status 0 when so; else 1 and what
// went wrong on standard error.
// Usage: first_run_helper INSTALL_FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "ConvertForm.h"
#include "Desktop.h"
#include "FakeDialogHost.h"
#include "OsFile.h"

using namespace vcl;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "first run: %s\n", why.c_str());
  return 1;
}

std::string Messages(const FakeDialogHost& host) {
  std::string all;
  for (const ShownMessage& m : host.messages) all += "[" + m.caption + "] " + m.text + "\n";
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return Fail("usage: first_run_helper INSTALL_FOLDER");
  const std::string installed = std::string(argv[1]) + "\\examples";
  desktop::Prepare();
  Application->Initialize(argc, argv);
  FakeDialogHost host;
  Application->CreateForm(frmConvert);
  const int status = [&] {
    if (frmConvert->Examples.installed.empty()) return Fail("the window found no installed examples");
    host.answers = {installed + "\\sample.cvt"};
    desktop::Choose(frmConvert->Open);
    desktop::Click(frmConvert->pbRun);
    const std::string user = frmConvert->Examples.user;
    if (host.messages.empty() || host.messages.back().text.rfind("Finished", 0) != 0)
      return Fail("the run did not finish:\n" + Messages(host));
    for (const char* name : {"\\sample-converted.txt", "\\sample-report.txt"})
      if (!os::FileExists((user + name).c_str())) return Fail("no " + user + name + ":\n" + Messages(host));
    std::printf("%s\n", user.c_str());  // the user's copy, for the test to look at and remove
    return 0;
  }();
  Application->Finalize();
  return status;
}
