// The application object: starts the window system, creates and owns the
// forms, runs the message loop, and is the one road by which the program
// talks to the user in a modal way (message boxes, progress windows) or
// reports an exception that escaped an event handler. No exception ever propagates into the window
// system's event dispatch.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "Classes.h"
#include "DialogHost.h"

namespace vcl {

class TForm;

// A backend's own state of the application (the toolkit's application object).
struct TApplicationPeer;

using TExceptionEvent = std::function<void(TObject* Sender, std::exception_ptr E)>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Whether windows can be shown here: false, with `reason` saying in a few
  // words why not, when no display can be reached. Ask before Initialize,
  // which cannot start without one.
  static bool CanShowWindows(std::string& reason);

  // Starts the window system's side of the program unless it already runs.
  void Initialize(int& argc, char** argv);

  // Names the program to the desktop: the id of its desktop entry (so Wayland
  // desktops match the window to its entry) and the themed icon of its
  // windows. Where the icon comes from the program's own resources, as on
  // Windows, there is nothing to name.
  void SetDesktopIdentity(const char* desktopId, const char* iconName);

  // Creates a form owned by the application; the first becomes MainForm.
  template <class F>
  void CreateForm(F*& reference) {
    reference = new F(this);
    if (MainForm == nullptr) MainForm = reference;
  }

  // Shows the main form and runs the message loop until it closes.
  void Run();

  // Handles the window-system messages that are waiting, then returns.
  void ProcessMessages();
  // The same, but what the person types or clicks stays waiting (windows
  // paint, timers run): for a wait that shows the busy cursor.
  void ProcessMessagesWithoutInput();

  // Destroys the forms, then what Initialize started.
  void Finalize();

  // The application message box, owned by the main form.
  int MessageBox(const std::string& Text, const std::string& Caption, int Flags);

  // A progress window owned by the main form (see TProgressWindow), or null
  // where the backend has none.
  std::unique_ptr<TProgressWindow> ShowProgress(const std::string& Caption, const std::string& Text);

  // The standard display of an escaped exception: a box with the text under
  // the application's title and a stop sign.
  void ShowException(const std::string& Text);

  // Reports an exception that escaped an event handler of Sender: through
  // OnException when set, otherwise with the standard display.
  void HandleException(TObject* Sender, std::exception_ptr E);

  TForm* MainForm = nullptr;
  std::string Title;  // empty: the program's name
  TExceptionEvent OnException;

 private:
  std::unique_ptr<TApplicationPeer> peer_;
};

extern TApplication* const Application;

// Runs an event handler of Sender; an exception that escapes it goes to
// Application->HandleException and the program carries on.
void Dispatch(TObject* Sender, const std::function<void()>& handler);

// The text of an exception: what() for standard exceptions, else a generic one.
std::string DescribeException(std::exception_ptr E);

}  // namespace vcl
