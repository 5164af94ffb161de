// The real host, driven by a timer that inspects and answers the modal
// dialog it opened.
#include "vcl/qt/QtDialogHost.h"

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace vcl;

template <class Dialog, class Inspect>
void WhenModal(Inspect inspect) {
  QTimer::singleShot(0, [inspect] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    inspect(dialog);
  });
}

TEST(QtDialogHost, MessageBoxHasOneOkButtonNoIconAndPlainLines) {
  TQtDialogHost host;
  WhenModal<QMessageBox>([](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Caption <b>");
    EXPECT_EQ(box->text(), "line 1\nline 2");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(host.MessageBox(nullptr, "line 1\r\nline 2", "Caption <b>", MB_OK), IDOK);
}

TEST(QtDialogHost, QuestionHasYesAndNoAndReturnsTheAnswer) {
  TQtDialogHost host;
  for (const auto& [button, answer] : {std::pair{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}) {
    WhenModal<QMessageBox>([button = button](QMessageBox* box) {
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
      box->button(button)->click();
    });
    EXPECT_EQ(host.MessageBox(nullptr, "Show it?", "Question", MB_YESNO), answer);
  }
}

TEST(QtDialogHost, SaveDialogGetsTheTranslatedSettings) {
  TQtDialogHost host;
  std::string target = (std::filesystem::temp_directory_path() / "qt-host-new.out").string();
  std::filesystem::remove(target);
  WhenModal<QFileDialog>([target](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Save Output File As");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog->nameFilters(), QStringList{"All Files (*.*) (*)"});
    EXPECT_EQ(dialog->defaultSuffix(), "cvt");
    dialog->selectFile(QString::fromStdString(target));
    QMetaObject::invokeMethod(dialog, "accept");
  });
  TFileDialogSetup setup{TFileDialogKind::Save, "All Files (*.*)|*.*", "Save Output File As", "", "*.cvt", {}};
  setup.Options << ofOverwritePrompt;
  std::string chosen = "unchanged";
  EXPECT_TRUE(host.ExecuteFileDialog(nullptr, setup, chosen));
  EXPECT_EQ(std::filesystem::path(chosen).filename(), "qt-host-new.out");
}

TEST(QtDialogHost, OpenDialogThatMustFindItsFileAndIsCancelled) {
  TQtDialogHost host;
  WhenModal<QFileDialog>([](QFileDialog* dialog) {
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->reject();
  });
  TFileDialogSetup setup{TFileDialogKind::Open, "All Files (*.*)|*.*", "Select Input File", "", "", {}};
  setup.Options << ofFileMustExist;
  std::string chosen = "unchanged";
  EXPECT_FALSE(host.ExecuteFileDialog(nullptr, setup, chosen));
  EXPECT_EQ(chosen, "unchanged");
}

}  // namespace
