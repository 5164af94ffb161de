// The application on Qt: a QApplication started by Initialize unless the
// program already has one.
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QStringList>

#include <vector>

#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "vcl/qt/QtHandles.h"

namespace vcl {

// QApplication keeps a reference to the argc it is given, so the count lives here, declared before
// `qt` and therefore destroyed after it.
struct TApplicationPeer {
  int argc = 0;
  std::unique_ptr<QApplication> qt;
};

namespace {

std::vector<std::string>& Arguments() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace

TApplication::TApplication() : TComponent(nullptr), peer_(std::make_unique<TApplicationPeer>()) {}

TApplication::~TApplication() { Finalize(); }

void TApplication::Initialize(int& argc, char** argv) {
  // Copied before QApplication is built, since that removes the options it recognises from argv.
  Arguments().assign(argv, argv + argc);
  // An application that the program already has is used but not owned: `qt` stays null, and
  // Finalize leaves that application alone.
  if (QCoreApplication::instance() != nullptr) return;
  peer_->argc = argc;
  peer_->qt = std::make_unique<QApplication>(peer_->argc, argv);
}

void TApplication::SetDesktopIdentity(const char* desktopId, const char* iconName) {
  QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopId));
  QApplication::setWindowIcon(QIcon::fromTheme(QString::fromUtf8(iconName)));
}

void TApplication::Run() {
  if (MainForm == nullptr) return;
  MainForm->Show();
  QApplication::exec();
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(); }

void TApplication::ProcessMessagesWithoutInput() {
  // Key and mouse events are not lost; they wait in the queue until events are next processed
  // without this flag.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TApplication::Finalize() {
  // Components go first, because widgets must not outlive the QApplication. The destructor comes
  // here again after an explicit Finalize, when `qt` is already null and its reset does nothing.
  DestroyComponents();
  MainForm = nullptr;
  peer_->qt.reset();
}

// The program's own name is not counted: a list of four entries gives 3, and ParamStr(3) is the
// last.
int ParamCount() { return Arguments().empty() ? 0 : int(Arguments().size()) - 1; }

std::string ParamStr(int index) {
  if (index < 0 || index >= int(Arguments().size())) return {};
  return Arguments()[std::size_t(index)];
}

}  // namespace vcl
