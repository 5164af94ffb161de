// The application on Win32: common controls started, the process told that it
// draws for the screen's real density, the arguments taken from the wide
// command line, and a message loop that handles the dialog keys itself.
#include "vcl/win32/Win32Handles.h"

#include <commctrl.h>
#include <shellapi.h>

#include <vector>

#include "Win32Internal.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace vcl {

struct TApplicationPeer {
  bool started = false;
};

namespace {

std::vector<std::string> WideArguments() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> texts;
  for (int i = 0; arguments != nullptr && i < count; ++i) texts.push_back(Utf8(arguments[i], wcslen(arguments[i])));
  LocalFree(arguments);
  return texts;
}

const std::vector<std::string>& Arguments() {
  static const std::vector<std::string> arguments = WideArguments();
  return arguments;
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr), peer_(std::make_unique<TApplicationPeer>()) {}

TApplication::~TApplication() { Finalize(); }

// A Windows session always has its desktop.
bool TApplication::CanShowWindows(std::string&) { return true; }

void TApplication::Initialize(int&, char**) {
  if (peer_->started) return;
  peer_->started = true;
  SetProcessDPIAware();
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
}

// The icon comes from the program's resources; the window class uses it.
void TApplication::SetDesktopIdentity(const char*, const char*) {}

void TApplication::Run() {
  if (MainForm == nullptr) return;
  MainForm->Show();
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) win32::DispatchOne(message);
}

void TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {  // for the loop of Run, when there is one
      PostQuitMessage(int(message.wParam));
      return;
    }
    win32::DispatchOne(message);
  }
}

// Input (keys, the mouse) stays in the queue.
void TApplication::ProcessMessagesWithoutInput() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(int(message.wParam));
      return;
    }
    win32::DispatchOne(message);
  }
}

void TApplication::Finalize() {
  DestroyComponents();
  MainForm = nullptr;
}

int ParamCount() { return Arguments().empty() ? 0 : int(Arguments().size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= int(Arguments().size())) return {};
  return Arguments()[std::size_t(index)];
}

}  // namespace vcl
