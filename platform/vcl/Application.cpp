// The parts of the application object that are the same on every backend:
// message boxes through the dialog host and the handling of exceptions that
// escape event handlers.
#include "Application.h"

#include "DialogHost.h"
#include "Forms.h"
#include "SysUtils.h"

namespace vcl {
namespace {

TApplication theApplication;

TWindowHandle OwnerWindow() {
  return Application->MainForm != nullptr ? Application->MainForm->Handle() : nullptr;
}

// The program's file name without folder and extension.
std::string ProgramName() {
  std::string path = ParamStr(0);
  std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

TApplication* const Application = &theApplication;

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  return DialogHost().MessageBox(OwnerWindow(), Text, Caption, Flags);
}

void TApplication::ShowException(const std::string& Text) {
  MessageBox(Text, Title.empty() ? ProgramName() : Title, MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject* Sender, std::exception_ptr E) {
  if (!OnException) {
    ShowException(DescribeException(E));
    return;
  }
  try {
    OnException(Sender, E);
  } catch (...) {
    ShowException(DescribeException(std::current_exception()));
  }
}

std::string DescribeException(std::exception_ptr E) {
  try {
    std::rethrow_exception(E);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Unknown exception";
  }
}

void Dispatch(TObject* Sender, const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    Application->HandleException(Sender, std::current_exception());
  }
}

}  // namespace vcl
