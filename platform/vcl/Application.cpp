#include "Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMainWindow>

#include "DialogHost.h"
#include "Forms.h"

namespace vcl {
namespace {

TApplication theApplication;

QWidget* OwnerWindow() {
  if (Application->MainForm != nullptr) return Application->MainForm->Window();
  return QApplication::activeWindow();
}

}  // namespace

TApplication* const Application = &theApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() { Finalize(); }

void TApplication::Initialize(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return;
  argc_ = argc;
  qtApplication_ = std::make_unique<QApplication>(argc_, argv);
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

void TApplication::Finalize() {
  DestroyComponents();
  MainForm = nullptr;
  qtApplication_.reset();
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags) {
  return DialogHost().MessageBox(OwnerWindow(), Text, Caption, Flags);
}

std::unique_ptr<TProgressWindow> TApplication::ShowProgress(const std::string& Caption, const std::string& Text) {
  return DialogHost().ShowProgress(OwnerWindow(), Caption, Text);
}

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

void TApplication::ShowException(const std::string& Text) {
  std::string caption = Title;
  if (caption.empty() && QCoreApplication::instance() != nullptr)
    caption = QCoreApplication::applicationName().toStdString();
  MessageBox(Text, caption, MB_OK | MB_ICONSTOP);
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
